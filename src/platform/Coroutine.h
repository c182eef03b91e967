// SPDX-License-Identifier: MIT
// The one place that includes the coroutine header: the web toolchain only has the
// experimental one, so everything else names tw::coro.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace tw::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tw::coro
#else
#include <experimental/coroutine>
namespace tw::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tw::coro
#endif
