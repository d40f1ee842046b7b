/*
 * Runs the preamp chain: stage 0, then the selected input filter, then the remaining running
 * stages, halved at the end. The constructor loads each stage's defaults from a table.
 * setSampleRate pushes the rate to the stages and stores it in all four filters. createInputFilter
 * resets one of the four member filters, selects it and sets it from drive.
 */
#include "engine/tube/PreampTubeChain.h"

#include <algorithm>

namespace
{
    struct StageDefaults
    {
        double vPlus, rk, vk0, rp, feedbackLowPassHz;
    };

    // The last stage has no cathode feedback; its rk and rp only set the
    // operating-point offset, hence the swapped magnitudes.
    constexpr StageDefaults stageDefaults[PreampTubeChain::numStages] = {
        { 334.0, 2700.0,   2.2,  100000.0, 86.0 },
        { 334.0, 820.0,    3.3,  100000.0, 86.0 },
        { 348.0, 820.0,    1.2,  100000.0, 86.0 },
        { 348.0, 100000.0, 3.82, 1.0,      0.0 },
    };

    constexpr double outputHighPassHz = 30.0;
}

PreampTubeChain::PreampTubeChain()
{
    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto& d = stageDefaults[i];
        auto& stage = stages[i];
        stage.vPlus = d.vPlus;
        stage.rk = d.rk;
        stage.vk0 = d.vk0;
        stage.rp = d.rp;
        stage.setFeedbackLowPass (d.feedbackLowPassHz);
        stage.setOutputHighPass (outputHighPassHz);
    }
}

void PreampTubeChain::setSampleRate (int newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (auto& stage : stages)
        stage.setSampleRate (newSampleRate);

    for (InputFilter* f : { static_cast<InputFilter*> (&guitarKit), static_cast<InputFilter*> (&fender),
                            static_cast<InputFilter*> (&marshall), static_cast<InputFilter*> (&mesa) })
        f->sampleRate = newSampleRate;
}

template <typename Filter>
InputFilter& PreampTubeChain::makeFresh (Filter& filter) noexcept
{
    // Assigning a default object drops both the histories and the old coefficients. The rate goes
    // in before setValue because setValue computes the coefficients from it.
    filter = Filter {};
    filter.sampleRate = sampleRate;
    filter.setValue (drive);
    return filter;
}

void PreampTubeChain::createInputFilter (int inputType) noexcept
{
    switch (inputType)
    {
        case 1:  inputFilter = &makeFresh (fender);    break;
        case 2:  inputFilter = &makeFresh (marshall);  break;
        case 3:  inputFilter = &makeFresh (mesa);      break;
        default: inputFilter = &makeFresh (guitarKit); break;
    }
}

int PreampTubeChain::getNumRunningStages() const noexcept
{
    // Out-of-range counts are pulled into range: 0 runs as 1 and 7 runs as 4, so stage 0 always
    // runs.
    return std::clamp (numActiveStages, 1, numStages);
}

double PreampTubeChain::processSample (double x) noexcept
{
    auto q = stages[0].processSample (x);
    inputFilter->processSample (q);

    const auto active = getNumRunningStages();

    // Stages 1 to active - 1 follow the filter; with active = 1 the loop runs none of them.
    for (int k = 1; k < active; ++k)
        q = stages[static_cast<size_t> (k)].processSample (q);

    return 0.5 * q;
}
