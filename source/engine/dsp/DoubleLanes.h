#pragma once

#include <cstdint>

/** A few doubles side by side in one vector, for loops that run independent
    filters or stages at once. Arithmetic, comparisons and ?: work lane by
    lane with exactly the operations of scalar code, so each lane gives bit for
    bit what the scalar code gives. (A GCC and Clang vector extension: two
    lanes fill an SSE2 register, four an AVX one; without AVX the compiler
    splits them into SSE2 halves.)

    Vectors of four are passed by reference: by value they would be passed
    differently with and without AVX.
*/
namespace Dsp
{
    template <int NumLanes>
    struct Lanes
    {
        static constexpr int size = NumLanes;

        // typedef: an alias template would drop the dependent attribute.
        typedef double Doubles __attribute__ ((vector_size (8 * NumLanes)));
        typedef int Ints __attribute__ ((vector_size (4 * NumLanes)));

        /** What comparing two Doubles gives: all bits set in a lane where true. */
        typedef std::int64_t Mask __attribute__ ((vector_size (8 * NumLanes)));
    };
}
