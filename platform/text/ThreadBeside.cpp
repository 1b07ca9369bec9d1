#include "platform/text/ThreadBeside.h"

#include <pthread.h>
#include <sched.h>

namespace rowquill {

void moveBesideCaller(std::thread& thread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Fails where the processors outnumber the set: the thread then runs where it was put.
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    const int here = ::sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(here, &allowed);
    // A refusal leaves the thread where the scheduler put it, which is only slower.
    (void)::pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

} // namespace rowquill
