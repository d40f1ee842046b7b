/*
 * Merges keys into a shared settings file under an inter-process file lock. setValue records a key
 * as pending, then starts the delay timer or saves at once. saveIfNeeded re-reads the file, writes
 * only the pending keys and clears them once the write succeeds. getValue reads pending keys
 * first, then the file.
 */
#include "editor/SharedSettingsFile.h"

#include "processor/model/ScopedFileLock.h"

SharedSettingsFile::SharedSettingsFile (const juce::PropertiesFile::Options& o)
    : options (o),
      delayMs (o.millisecondsBeforeSaving)
{
    // Writing is this class's job: the short-lived file objects it opens
    // never save on their own, and the lock is taken here, not by them.
    options.millisecondsBeforeSaving = -1;
    options.processLock = nullptr;
}

SharedSettingsFile::~SharedSettingsFile()
{
    // The timer is stopped before the final save so that no callback can fire while the object is
    // being destroyed.
    stopTimer();
    saveIfNeeded();
}

juce::File SharedSettingsFile::getFile() const
{
    return options.getDefaultFile();
}

std::unique_ptr<juce::PropertiesFile> SharedSettingsFile::openFile() const
{
    // An empty default file means the options name no usable path, so no file object is made.
    if (getFile() == juce::File())
        return {};

    return std::make_unique<juce::PropertiesFile> (options);
}

juce::String SharedSettingsFile::getValue (const juce::String& key) const
{
    // A value that is set but not yet written must still be readable right after setValue.
    if (pending.containsKey (key))
        return pending[key];

    const ScopedFileLock scopedLock (getFile());

    // Without the lock this returns empty rather than reading a file another writer may be
    // changing.
    if (! scopedLock.isLocked())
        return {};

    if (auto file = openFile())
        return file->getValue (key);

    return {};
}

void SharedSettingsFile::setValue (const juce::String& key, const juce::String& value)
{
    pending.set (key, value);

    // startTimer restarts the countdown, so with a 3000 ms delay, three sets made 1 s apart give
    // one write, 3 s after the last set. A negative delay leaves the keys pending until
    // saveIfNeeded or destruction.
    if (delayMs > 0)
        startTimer (delayMs);
    else if (delayMs == 0)
        saveIfNeeded();

    if (onValueSet != nullptr)
        onValueSet (key, value);
}

bool SharedSettingsFile::saveIfNeeded()
{
    if (pending.size() == 0)
        return true;

    const ScopedFileLock scopedLock (getFile());

    if (! scopedLock.isLocked())
        return false;

    auto file = openFile();

    // An unreadable existing file fails here, before any key is written, so it is not overwritten.
    if (file == nullptr || ! file->isValidFile())
        return false;

    for (const auto& key : pending.getAllKeys())
        file->setValue (key, pending[key]);

    if (! file->save())
        return false;

    // Pending keys are cleared only after a successful save, so a failed attempt keeps them for
    // the next try.
    pending.clear();
    return true;
}

void SharedSettingsFile::timerCallback()
{
    // The timer runs once per setValue, so a failed save is retried only on the next set or on
    // destruction.
    stopTimer();
    saveIfNeeded();
}
