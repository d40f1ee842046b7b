#pragma once

#include <juce_core/juce_core.h>

// Element lookups shared by the readers of amp definitions, presets and saved
// states. Tags are compared without regard to case; text nodes never count as
// child elements.
namespace XmlReading
{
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
