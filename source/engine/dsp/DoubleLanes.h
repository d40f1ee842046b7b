#pragma once

/** Two doubles side by side in one vector register, for loops that run two
    independent filters or stages at once. Arithmetic, comparisons and ?: work
    lane by lane with exactly the operations of scalar code, so each lane gives
    bit for bit what the scalar code gives. (A GCC and Clang vector extension;
    on x86-64 it maps onto SSE2.)
*/
namespace Dsp
{
    using DoubleLanes = double __attribute__ ((vector_size (16)));

    /** What comparing two DoubleLanes gives: all bits set in a lane where true. */
    using LaneMask = decltype (DoubleLanes {} < DoubleLanes {});
}
