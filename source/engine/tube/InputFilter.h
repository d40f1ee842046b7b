#pragma once

#include "engine/dsp/DspFilters.h"
#include "engine/dsp/OnePoleFilter.h"

/** The amplifier's filter between the first and the further preamp stages,
    chosen by the definition's input type and set from its drive value. */
class InputFilter
{
public:
    InputFilter() = default;
    InputFilter (const InputFilter&) = default;
    InputFilter& operator= (const InputFilter&) = default;
    virtual ~InputFilter() = default;

    /** Recomputes the filter from the amplifier's drive value. */
    virtual void setValue (double x) noexcept = 0;
    virtual void processSample (double& sample) noexcept = 0;

    /** Forgets the signal so far; the settings stay. */
    virtual void clearHistory() noexcept {}

    double frequency = 0.0;     // cutoff or shelf frequency (Hz), where the filter has one
    double value = 0.0;         // drive value, gain factor or shelf gain (dB)
    int sampleRate = 0;         // the preamp chain's (oversampled) rate
};

/** Variable one-pole high-pass: 4000 Hz at drive 0 down to 600 Hz at drive 1. */
class InputFilterGuitarKit final : public InputFilter
{
public:
    void setValue (double x) noexcept override;
    void processSample (double& sample) noexcept override    { sample = highPass.processWithOffset (sample); }
    void clearHistory() noexcept override                    { highPass.clearHistory(); }

    OnePoleFilter highPass;
};

/** Plain gain of drive squared. */
class InputFilterFender final : public InputFilter
{
public:
    void setValue (double x) noexcept override;
    void processSample (double& sample) noexcept override    { sample = value * sample; }
};

/** Low shelf whose frequency and depth follow fitted curves over the drive. */
class InputFilterShelf : public InputFilter
{
public:
    void processSample (double& sample) noexcept override    { sample = Dsp::processCascadeValue (shelf, sample); }
    void clearHistory() noexcept override                    { shelf.clearHistories(); }

    Dsp::Cascade<1, 1> shelf;

protected:
    void setShelf (double shelfFrequency, double gainDb) noexcept;
};

class InputFilterMarshall final : public InputFilterShelf
{
public:
    void setValue (double x) noexcept override;

    static double frequencyFor (double x) noexcept;
    static double gainDbFor (double x) noexcept;
};

class InputFilterMesa final : public InputFilterShelf
{
public:
    void setValue (double x) noexcept override;

    static double frequencyFor (double x) noexcept;
    static double gainDbFor (double x) noexcept;
};
