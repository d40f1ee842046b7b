// resgen: writes every generated resource of the program into one folder.
//
//   resgen [outputFolder]      default: the repository's resources/ folder
//   resgen --report [rate]     how the impulse responses measure once loaded
//                              (default 48000 Hz); writes nothing
//   resgen --show file.vndx    prints a stored definition decrypted
//
// The output depends on nothing but this program's code and the font it embeds,
// so two runs produce identical files.

#include "Definitions.h"
#include "FactoryIrs.h"
#include "ImageArt.h"
#include "IrReport.h"
#include "ResourceChecks.h"
#include "ResourceNames.h"

#include "processor/model/FactoryNames.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <iostream>

namespace
{
    // One generated resource, held in memory until every file has been built and checked.
    struct OutputFile
    {
        juce::String name;
        juce::MemoryBlock data;
    };

    class ResourceSet
    {
    public:
        void add (const juce::String& name, juce::MemoryBlock data, const juce::String& problem)
        {
            // The message is prefixed with the file name. The file is kept even when it has a
            // problem, but writeAll then writes nothing.
            if (problem.isNotEmpty())
                problems.add (name + " " + problem);

            files.push_back ({ name, std::move (data) });
        }

        void addText (const juce::String& name, const juce::String& text, const juce::String& problem = {})
        {
            // getNumBytesAsUTF8 leaves out the terminating null, so the file holds only the text.
            add (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), problem);
        }

        void addImage (const juce::String& name, const juce::Image& image)
        {
            juce::MemoryOutputStream out;
            // The check decodes these same bytes, so it sees exactly what will be written.
            juce::PNGImageFormat().writeImageToStream (image, out);
            auto data = out.getMemoryBlock();
            const auto problem = ResourceChecks::checkPng (data, image.getWidth(), image.getHeight());
            add (name, std::move (data), problem);
        }

        void addImpulseResponse (const FactoryIrs::File& file)
        {
            // The encoded WAV is checked against the rate and length the definition declares.
            auto data = FactoryIrs::encode (file);
            const auto problem = ResourceChecks::checkImpulseResponse (data, file.sampleRate, file.numFrames);
            add (file.fileName, std::move (data), problem);
        }

        const std::vector<OutputFile>& getFiles() const noexcept { return files; }
        const juce::StringArray& getProblems() const noexcept { return problems; }

    private:
        std::vector<OutputFile> files;
        juce::StringArray problems;
    };

    void addImages (ResourceSet& set)
    {
        // Both film strips get knobFrames images. filmStripFrame ("orrin_knob_00", 7) gives
        // "orrin_knob_0007.png".
        for (int frame = 0; frame < ImageArt::knobFrames; ++frame)
        {
            set.addImage (ResourceNames::filmStripFrame ("orrin_knob_00", frame), ImageArt::mainKnobFrame (frame));
            set.addImage (ResourceNames::filmStripFrame ("PEDALKNOB00", frame), ImageArt::pedalKnobFrame (frame));
        }

        set.addImage ("orrin_3way_up.png", ImageArt::toggleSwitch (true));
        set.addImage ("orrin_3way_down.png", ImageArt::toggleSwitch (false));
        set.addImage ("CHANNEL-LEFT.png", ImageArt::channelSwitch (false));
        set.addImage ("CHANNEL-RIGHT.png", ImageArt::channelSwitch (true));
        set.addImage ("pedal-led-on.png", ImageArt::pedalLedOn());
        set.addImage ("2020_4_pedals.png", ImageArt::pedalBoard());

        // One face per entry of FactoryNames::amps; the definitions below use the same indices.
        for (int amp = 0; amp < (int) std::size (FactoryNames::amps); ++amp)
            set.addImage (ResourceNames::faceFileName (amp), ImageArt::ampFace (amp));

        set.addImage ("orrinvale_icon_128.png", ImageArt::appIcon (128));
        set.addImage ("orrinvale_icon_1024.png", ImageArt::appIcon (1024));
    }

    void addDefinitions (ResourceSet& set)
    {
        // The amp list is stored as plain text; only the per-amp definitions are encrypted.
        set.addText ("amps.xml", Definitions::ampListText());

        for (int amp = 0; amp < (int) std::size (FactoryNames::amps); ++amp)
        {
            const auto name = ResourceNames::definitionFileName (amp);
            const auto xml = Definitions::definitionXml (amp);

            // A null definition still adds an empty file with a problem, so the run fails instead
            // of silently leaving the amp out.
            if (xml == nullptr)
            {
                set.addText (name, {}, "names a parameter the plug-in does not have");
                continue;
            }

            const auto plain = Definitions::xmlText (*xml);
            const auto stored = Definitions::encrypt (plain);
            // checkDefinition decrypts the stored text and compares it with plain, proving the
            // round trip before anything is written.
            set.addText (name, stored, ResourceChecks::checkDefinition (stored, plain));
        }
    }

    void addImpulseResponses (ResourceSet& set)
    {
        for (const auto& f : FactoryIrs::ampResponses())
            set.addImpulseResponse (f);

        for (const auto& f : FactoryIrs::cabinetResponses())
            set.addImpulseResponse (f);

        set.addImpulseResponse (FactoryIrs::delayResponse());
    }

    // Everything in resources/ is embedded, so a file left over from an older
    // generator would ship too: name what the generator did not write. Nothing
    // is deleted; the font, its licence and build files are expected there.
    void reportOtherFiles (const juce::File& folder, const ResourceSet& set)
    {
        // Looks only at files directly in the folder, not in subfolders.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            const auto name = entry.getFile().getFileName();
            const auto written = std::any_of (set.getFiles().begin(), set.getFiles().end(),
                                              [&name] (const OutputFile& f) { return f.name == name; });
            // These names belong to the font, its licence and build files, which the generator
            // leaves alone.
            const auto expected = name.startsWith ("WorkSans-") || name == "CMakeLists.txt"
                                  || name.startsWith ("README") || name.startsWith ("LICENSE");

            if (! written && ! expected)
                std::cout << "resgen: note: " << name << " was not written by resgen (left over?)\n";
        }

        if (! folder.getChildFile ("WorkSans-Regular.ttf").existsAsFile())
            std::cout << "resgen: note: the font WorkSans-Regular.ttf is not generated; copy it from the repository's resources/\n";
    }

    int writeAll (const juce::File& folder)
    {
        // Everything is built and checked before the first write, so one problem anywhere means no
        // file is touched.
        ResourceSet set;
        addImages (set);
        addDefinitions (set);
        addImpulseResponses (set);

        if (! set.getProblems().isEmpty())
        {
            for (const auto& p : set.getProblems())
                std::cerr << "resgen: " << p << "\n";

            std::cerr << "resgen: nothing written\n";
            return 1;
        }

        // A failure here returns before any file is written.
        if (! folder.createDirectory())
        {
            std::cerr << "resgen: cannot create " << folder.getFullPathName() << "\n";
            return 1;
        }

        for (const auto& f : set.getFiles())
        {
            // A write failure stops at that file; files written before it stay in place.
            if (! folder.getChildFile (f.name).replaceWithData (f.data.getData(), f.data.getSize()))
            {
                std::cerr << "resgen: cannot write " << f.name << "\n";
                return 1;
            }
        }

        std::cout << "resgen: wrote " << set.getFiles().size() << " files to " << folder.getFullPathName() << "\n";
        // Runs only after every file has been written, so the folder listing already includes
        // them.
        reportOtherFiles (folder, set);
        return 0;
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // JUCE's StringArray gives an empty string for an index out of range, so a run with no
    // arguments reaches the default folder.
    if (args[0] == "--report")
    {
        // getDoubleValue gives 0 for text that is not a number, and the check on the next line
        // turns that, or any rate at or below zero, into 48000. For example, "--report abc"
        // reports at 48000 Hz.
        const auto rate = args.size() > 1 ? args[1].getDoubleValue() : 48000.0;
        juce::MemoryOutputStream out;
        IrReport::print (rate > 0.0 ? rate : 48000.0, out);
        std::cout << out.toString();
        return 0;
    }

    // --show needs exactly one file. With any other count it falls through to the usage message,
    // because the argument starts with "-".
    if (args[0] == "--show" && args.size() == 2)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);
        const auto text = Definitions::decrypt (file.loadFileAsString());

        // An empty result from decrypt is taken as a file that does not decrypt.
        if (text.isEmpty())
        {
            std::cerr << "resgen: " << file.getFullPathName() << " does not decrypt\n";
            return 1;
        }

        std::cout << text;
        return 0;
    }

    // Extra arguments or an unknown option exit with 2, apart from the 1 that generation failures
    // return.
    if (args.size() > 1 || args[0].startsWith ("-"))
    {
        std::cerr << "usage: resgen [outputFolder] | resgen --report [sampleRate] | resgen --show file.vndx\n";
        return 2;
    }

    // A relative path is resolved against the working directory.
    const auto folder = args.isEmpty() ? juce::File (VANTOR_DEFAULT_RESOURCE_DIR)
                                       : juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    return writeAll (folder);
}
