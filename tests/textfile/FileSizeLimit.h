#pragma once
// A disk that fills up, wherever no small file system can be mounted: a limit on the size of the
// files this process writes, past which a write fails (EFBIG) as on a full disk (ENOSPC).
#ifndef _WIN32
#include <csignal>

#include <sys/resource.h>

// Files this process writes end at Bytes (SIGXFSZ ignored, so that a write past it fails with
// EFBIG instead of ending the process) while it lives.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Before);
        Handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{Bytes, Before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Before);
        std::signal(SIGXFSZ, Handler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Before{};
    void (*Handler)(int);
};
#endif
