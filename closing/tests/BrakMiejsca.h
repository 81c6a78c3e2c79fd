#pragma once
// A full disk for the tests, without a file system of its own: while an object lives, the
// files of one folder (not its subfolders) stand on a disk that holds what they hold now and
// `wolne` bytes more. A write that would grow a file of the folder past that writes what
// still fits and fails with ENOSPC, as a full disk does; files removed give their room back,
// and the room is counted from the folder's files at every write, whoever wrote them.
//
// It works by standing in for write(2) and pwrite(2) in the test program that links
// BrakMiejsca.cpp (the program's and its libraries' calls, Qt's too, come to it first); nothing of
// the program knows of it. Writes of other processes, and stdio's own writes, are not seen.

#include <string>

namespace jx::testy {

class BrakMiejsca {
public:
    // tylko: when not empty, only files whose names hold it are refused (the others are
    // written as on a disk with room). zPodfolderami: the files of the folder's subfolders too
    // stand on that disk and count against its room (the program's scratch folders).
    BrakMiejsca(const std::string& folder, long long wolne, const std::string& tylko = {}, bool zPodfolderami = false);
    ~BrakMiejsca();
    BrakMiejsca(const BrakMiejsca&) = delete;
    BrakMiejsca& operator=(const BrakMiejsca&) = delete;

    // The bytes the folder's files hold now.
    static long long zajete(const std::string& folder);
};

} // namespace jx::testy
