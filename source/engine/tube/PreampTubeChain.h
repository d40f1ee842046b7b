#pragma once

#include "engine/tube/InputFilter.h"
#include "engine/tube/TubeStage.h"

#include <array>

/** The preamplifier: stage 0, the amplifier's input filter, then up to three
    further stages; the result is halved.

    One filter of each kind lives inside the chain, so choosing a new one
    (createInputFilter) only resets and selects it: nothing is allocated or
    freed, and it may run on the audio thread between blocks.
*/
class PreampTubeChain
{
public:
    static constexpr int numStages = 4;

    PreampTubeChain();

    PreampTubeChain (const PreampTubeChain&) = delete;
    PreampTubeChain& operator= (const PreampTubeChain&) = delete;

    /** All stages follow the rate; the input filter only stores it, its
        coefficients follow at the next setValue(). */
    void setSampleRate (int newSampleRate) noexcept;

    /** Makes a fresh filter of the type current: 1 Fender, 2 Marshall, 3 Mesa,
        anything else GuitarKit; zero histories, the chain's rate, set from drive. */
    void createInputFilter (int inputType) noexcept;

    double processSample (double x) noexcept;

    /** Forgets the signal so far in every stage and the input filter. */
    void clearHistories() noexcept
    {
        for (auto& stage : stages)
            stage.clearHistory();

        inputFilter->clearHistory();
    }

    InputFilter& getInputFilter() noexcept  { return *inputFilter; }

    /** Calls visit with the current input filter as its own type, so that a
        sample loop written for it can inline its processing. */
    template <typename Visitor>
    void visitInputFilter (Visitor&& visit) noexcept
    {
        if (inputFilter == &fender)         visit (fender);
        else if (inputFilter == &marshall)  visit (marshall);
        else if (inputFilter == &mesa)      visit (mesa);
        else                                visit (guitarKit);
    }

    /** The stages that run: stage 0 always, at most numStages. */
    int getNumRunningStages() const noexcept;

    std::array<TubeStage, numStages> stages;
    int numActiveStages = 3;    // counting stage 0; more than numStages run as numStages
    int sampleRate = 44100;
    double drive = 1.0;         // the value a newly created input filter is set from

private:
    template <typename Filter>
    InputFilter& makeFresh (Filter& filter) noexcept;

    InputFilterGuitarKit guitarKit;
    InputFilterFender fender;
    InputFilterMarshall marshall;
    InputFilterMesa mesa;
    InputFilter* inputFilter = &guitarKit;
};
