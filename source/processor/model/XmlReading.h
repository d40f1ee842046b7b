#pragma once

#include <juce_core/juce_core.h>
#include <climits>
#include <cstring>

// Parsing and element lookups shared by the readers of amp definitions,
// presets and saved states. Tags are compared without regard to case; text
// nodes never count as child elements.
namespace XmlReading
{
    inline bool isValidUtf8 (const void* data, size_t numBytes)
    {
        return data != nullptr && numBytes <= (size_t) INT_MAX
            && juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), (int) numBytes);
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
        if (numBytes == 0 || ! isValidUtf8 (data, numBytes))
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
