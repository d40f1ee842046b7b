#pragma once

#include <juce_core/juce_core.h>
#include <cstring>
#include <limits>

// Parsing and element lookups shared by the readers of amp definitions,
// presets and saved states. Tags are compared without regard to case; text
// nodes never count as child elements.
namespace XmlReading
{
    // UTF-8 up to the first zero byte, without overlong forms or code points
    // beyond U+10FFFF (JUCE's own check lets overlong forms pass, which its
    // string functions then treat inconsistently). Encoded surrogates pass:
    // JUCE writes them for unpaired UTF-16 surrogates.
    inline bool isValidUtf8 (const void* data, size_t numBytes)
    {
        if (data == nullptr)
            return false;

        const auto* bytes = static_cast<const unsigned char*> (data);
        const auto* end = bytes + numBytes;

        while (bytes < end && *bytes != 0)
        {
            const auto lead = *bytes++;

            if (lead < 0x80)
                continue;

            int extra = 0;
            unsigned char low = 0x80, high = 0xbf;  // range of the first continuation byte

            if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
            else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
            else if (lead >= 0xe1 && lead <= 0xef)  extra = 2;
            else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
            else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
            else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
            else                                    return false;

            if (end - bytes < extra || *bytes < low || *bytes > high)
                return false;

            for (int i = 0; i < extra; ++i, ++bytes)
                if ((*bytes & 0xc0) != 0x80)
                    return false;
        }

        return true;
    }

    // Whether JUCE's XML parser may be given the text. It can read past the
    // end of text that is not valid UTF-8, loops forever on a processing
    // instruction followed by text inside an element, and expands entities
    // of a document type declaration without limit. Nothing this program
    // writes has these, so text with one of them is taken as damaged.
    // (Like the text itself, the checks end at the first zero byte.)
    inline bool isSafeToParse (const juce::String& text)
    {
        const auto* raw = text.toRawUTF8();

        if (! isValidUtf8 (raw, std::strlen (raw)) || std::strstr (raw, "<!DOCTYPE") != nullptr)
            return false;

        const auto* root = raw;

        while ((root = std::strchr (root, '<')) != nullptr && (root[1] == '?' || root[1] == '!'))
            ++root;

        return root == nullptr || std::strstr (root, "<?") == nullptr;
    }

    // The document element of the text, or null when the text is no XML
    // document or is not safe to parse.
    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        if (! isSafeToParse (text))
            return {};

        return juce::parseXML (text);
    }

    inline std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes)
    {
        if (numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max() || ! isValidUtf8 (data, numBytes))
            return {};

        return parse (juce::String::fromUTF8 (static_cast<const char*> (data), (int) numBytes));
    }

    // JUCE crashes when it writes an element on one line whose text is
    // followed by a child element, so such mixed content must not reach a
    // writer. None of this program's formats uses text at all.
    inline bool hasTextBeforeElements (const juce::XmlElement& element)
    {
        bool afterText = false;

        for (auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
                afterText = true;
            else if (afterText || hasTextBeforeElements (*child))
                return true;
        }

        return false;
    }

    inline void removeText (juce::XmlElement& element)
    {
        element.deleteAllTextElements();

        for (auto* child : element.getChildIterator())
            removeText (*child);
    }

    inline bool hasTag (const juce::XmlElement& element, juce::StringRef tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }

    // The first child element with the tag, or null (also when parent is null).
    inline const juce::XmlElement* findChild (const juce::XmlElement* parent, juce::StringRef tag)
    {
        if (parent != nullptr)
            for (auto* child : parent->getChildIterator())
                if (! child->isTextElement() && hasTag (*child, tag))
                    return child;

        return nullptr;
    }

    // The child element at the index in document order, whatever its tag, or null.
    inline const juce::XmlElement* childAt (const juce::XmlElement* parent, int index)
    {
        if (parent != nullptr)
            for (auto* child : parent->getChildIterator())
                if (! child->isTextElement() && index-- == 0)
                    return child;

        return nullptr;
    }

    inline const juce::XmlElement* firstChild (const juce::XmlElement* parent)
    {
        return childAt (parent, 0);
    }
}
