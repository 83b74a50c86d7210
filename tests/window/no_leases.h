#pragma once
// Reading as on a file system that gives no leases (or as a user who does not own the files), for
// the length of a test: the tests run as the files' owner, or as root, who always gets one.
#include "window/picture_file.h"

struct NoLeases {
    NoLeases() { PictureFile::tryLease = [](int) { return PictureFile::Lease::Unavailable; }; }
    ~NoLeases() { PictureFile::tryLease = &PictureFile::readLease; }
    NoLeases(const NoLeases &) = delete;
    NoLeases &operator=(const NoLeases &) = delete;
};
