// ThreadSanitizer cannot follow a fork of a multi-threaded process ("starting
// new threads after multi-threaded fork is not supported"): the tests that
// fork are left to the other builds.
#pragma once

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#define SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED() GTEST_SKIP() << "a forked child cannot run under ThreadSanitizer"
#else
#define SKIP_WHERE_A_FORK_CANNOT_BE_FOLLOWED() static_cast<void>(0)
#endif
