// Symbol visibility for the shared libraries of the tree.  Everything is built
// with hidden visibility; public classes and functions of a shared library are
// marked with that library's export macro.  Static helper libraries that are
// linked into several deliverables never use these macros, so that each
// deliverable keeps its own copy of their state.
#pragma once

#define ORVALE_VISIBLE __attribute__((visibility("default")))

#define ORVALE_PLATFORM_EXPORT ORVALE_VISIBLE
