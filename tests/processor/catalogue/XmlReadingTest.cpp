/*
 * Tests the checks that decide whether text may reach the XML parser. These are a UTF-8 check, a
 * refusal of texts the parser could stall on or be exhausted by, and the search for and removal of
 * text that comes before an element.
 */
#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "processor/model/XmlReading.h"

// Valid means well-formed up to the first zero byte. Lone continuation bytes, cut-off sequences,
// overlong forms, values past U+10FFFF and a lead byte followed by a non-continuation all fail,
// while an encoded surrogate passes.
TEST (XmlReadingTest, Utf8CheckRejectsWhatTheParserMisreads)
{
    struct Case { std::string bytes; bool valid; };
    const Case cases[] = {
        { "plain <a/>", true },
        { "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8", true },
        { "\xed\xa0\x80", true },                   // an encoded surrogate, as JUCE writes it
        { std::string ("ok\0\xff", 4), true },      // the text ends at the zero byte
        { "\xff", false },
        { "\x80", false },                          // a continuation byte alone
        { "\xc3", false },                          // cut off
        { "\xe2\x82", false },
        { "\xc0\x80", false },                      // overlong forms
        { "\xc1\xb2", false },
        { "\xe0\x80\xaf", false },
        { "\xf0\x80\x80\xaf", false },
        { "\xf4\x90\x80\x80", false },              // beyond U+10FFFF
        { "\xf5\x80\x80\x80", false },
        { "\xc3\x28", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.bytes.data(), (int) c.bytes.size()));
        EXPECT_EQ (XmlReading::isValidUtf8 (c.bytes.data(), c.bytes.size()), c.valid);
    }

    // A null pointer with length zero counts as invalid.
    EXPECT_FALSE (XmlReading::isValidUtf8 (nullptr, 0));
}

// Processing instructions inside an element and entity declarations are refused. Escaped text that
// only looks like an instruction, a comment, and an empty text are accepted, and every refused
// text must also make parse return null.
TEST (XmlReadingTest, TextsThatWouldStallOrExhaustTheParserAreRefused)
{
    struct Case { const char* text; bool safe; };
    const Case cases[] = {
        { R"(<?xml version="1.0"?><!-- note --><a b="&lt;?x?&gt;"><c/></a>)", true },
        { R"(<a><?x?>text</a>)", false },
        { R"(<a><b/><?x?></a>)", false },
        { R"(<!DOCTYPE a [<!ENTITY e "<b>&e;</b>">]><a>&e;</a>)", false },
        { "", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (XmlReading::isSafeToParse (c.text), c.safe);

        if (! c.safe)
        {
            EXPECT_EQ (XmlReading::parse (juce::String (c.text)), nullptr);
        }
    }
}

// Only text with a later sibling element counts, at any depth; text after the last element does
// not.
TEST (XmlReadingTest, MixedContentIsFoundAtAnyDepth)
{
    using CatalogueFixtures::parse;

    EXPECT_FALSE (XmlReading::hasTextBeforeElements (*parse ("<a><b>text</b><c/></a>")));
    EXPECT_FALSE (XmlReading::hasTextBeforeElements (*parse ("<a><b/>text</a>")));
    EXPECT_TRUE (XmlReading::hasTextBeforeElements (*parse ("<a>text<b/></a>")));
    EXPECT_TRUE (XmlReading::hasTextBeforeElements (*parse ("<a><b><c>text<d/></c></b></a>")));

    auto mixed = parse ("<a>t<b>u<c/>v</b></a>");
    // Strips every text node at every depth, leaving the elements in place.
    XmlReading::removeText (*mixed);
    EXPECT_EQ (mixed->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()), "<a><b><c/></b></a>");
}
