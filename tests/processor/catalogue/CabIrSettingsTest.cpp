/*
 * Checks the cabinet impulse-response record. It covers the CabIR element a fresh record writes,
 * the embedded factory responses it lists and how getFactoryIr bounds them. It also covers how
 * setFromXml reads each attribute or its default, the round trip of a written element, and how
 * selectFromPreset copies a preset's cabinet choice.
 */
#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "processor/model/CabIrSettings.h"
#include "processor/model/FactoryNames.h"

using namespace CatalogueFixtures;

TEST (CabIrSettingsTest, FreshRecordWritesItsDefaults)
{
    const CabIrSettings cabinet;
    const auto element = cabinet.createXml();

    // Exactly four attributes in this order. The count is asserted first so the index-based
    // lookups below stay in range.
    EXPECT_EQ (element->getTagName(), "CabIR");
    ASSERT_EQ (element->getNumAttributes(), 4);
    EXPECT_EQ (element->getAttributeName (0), "selectedFactoryIr");
    EXPECT_EQ (element->getAttributeValue (0), "0");
    EXPECT_EQ (element->getAttributeName (1), "customIrInUse");
    EXPECT_EQ (element->getAttributeValue (1), "0");
    EXPECT_EQ (element->getAttributeName (2), "cabIrOn");
    EXPECT_EQ (element->getAttributeValue (2), "1");
    EXPECT_EQ (element->getAttributeName (3), "customIrFilename");
    EXPECT_EQ (element->getAttributeValue (3), "");
}

TEST (CabIrSettingsTest, FactoryEntriesPointAtTheEmbeddedCabinets)
{
    const CabIrSettings cabinet;
    // One entry per name in FactoryNames::cabinets, matched by position.
    ASSERT_EQ (cabinet.factoryIrs.size(), std::size (FactoryNames::cabinets));

    for (size_t i = 0; i < cabinet.factoryIrs.size(); ++i)
    {
        const auto& entry = cabinet.factoryIrs[i];
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (entry.name, FactoryNames::cabinets[i]);
        ASSERT_NE (entry.data, nullptr);
        ASSERT_GT (entry.size, 44);
        // Each embedded response must start with the four bytes RIFF, the WAV container header.
        EXPECT_EQ (juce::String::createStringFromData (entry.data, 4), "RIFF");
    }

    // getFactoryIr returns a pointer into factoryIrs for an index in range, here 3, and null for 4
    // or any negative index.
    EXPECT_EQ (cabinet.getFactoryIr (3), &cabinet.factoryIrs[3]);
    EXPECT_EQ (cabinet.getFactoryIr (4), nullptr);
    EXPECT_EQ (cabinet.getFactoryIr (-1), nullptr);
}

TEST (CabIrSettingsTest, ReadingSetsEveryFieldFromItsAttributeOrDefault)
{
    struct Case
    {
        const char* element;
        int factory;
        bool customInUse;
        bool on;
        const char* file;
    };

    // Numbers take their leading digits, so 2abc reads 2 and abc reads 0. true, yes, "  Y" and T
    // read as on, while 0, false and no read as off. A missing cabIrOn reads on, and a missing
    // customIrFilename reads empty even though the record held /previous.wav.
    const Case cases[] = {
        { R"(<CabIR cabIrOn="0"/>)", 0, false, false, "" },
        { R"(<CabIR/>)", 0, false, true, "" },
        { R"(<CabIR selectedFactoryIr="2abc" customIrInUse="true" cabIrOn="yes"/>)", 2, true, true, "" },
        { R"(<CabIR selectedFactoryIr="7" customIrInUse="  Y" customIrFilename="/a/b.wav"/>)", 7, true, true, "/a/b.wav" },
        { R"(<CabIR selectedFactoryIr="-2" customIrInUse="false" cabIrOn="no"/>)", -2, false, false, "" },
        { R"(<CabIR selectedFactoryIr="abc" customIrInUse="0" cabIrOn="T"/>)", 0, false, true, "" },
        // Attribute names match only exactly.
        { R"(<CabIR SelectedFactoryIr="3" cabiron="0"/>)", 0, false, true, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        // Every field starts away from its default, so each expectation shows that setFromXml
        // overwrote it.
        CabIrSettings cabinet;
        cabinet.selectedFactoryIr = 3;
        cabinet.customIrInUse = true;
        cabinet.cabIrOn = false;
        cabinet.customIrFilename = "/previous.wav";

        cabinet.setFromXml (*parse (c.element));

        EXPECT_EQ (cabinet.selectedFactoryIr, c.factory);
        EXPECT_EQ (cabinet.customIrInUse, c.customInUse);
        EXPECT_EQ (cabinet.cabIrOn.load(), c.on);
        EXPECT_EQ (cabinet.customIrFilename, c.file);
    }
}

TEST (CabIrSettingsTest, WrittenSelectionReadsBackUnchanged)
{
    CabIrSettings written;
    written.selectedFactoryIr = -5;
    written.customIrInUse = true;
    written.cabIrOn = false;
    // A negative index and a file name full of XML-special characters must survive createXml,
    // serialisation and parsing unchanged.
    written.customIrFilename = "C:\\Cabs & \"Co\"\\<best>.wav";

    const auto text = written.createXml()->toString();
    EXPECT_EQ (written.createXml()->getStringAttribute ("selectedFactoryIr"), "-5");

    CabIrSettings read;
    read.setFromXml (*parse (text));

    EXPECT_EQ (read.selectedFactoryIr, -5);
    EXPECT_TRUE (read.customIrInUse);
    EXPECT_FALSE (read.cabIrOn.load());
    EXPECT_EQ (read.customIrFilename, written.customIrFilename);
}

// customIrInUse turns on only when the preset names a file. An empty name leaves the remembered
// file in place. The factory index and cabIrOn follow the preset in both cases, and the second
// preset keeps its default cabInUse.
TEST (CabIrSettingsTest, PresetTurnsTheCustomFileOnOnlyWhenItNamesOne)
{
    CabIrSettings cabinet;
    cabinet.customIrFilename = "/remembered.wav";

    PresetSetting withFile;
    withFile.customIRFileName = "/preset.wav";
    withFile.factoryCabIrIndex = 9;
    withFile.cabInUse = false;

    cabinet.selectFromPreset (withFile);
    EXPECT_TRUE (cabinet.customIrInUse);
    EXPECT_EQ (cabinet.customIrFilename, "/preset.wav");
    EXPECT_EQ (cabinet.selectedFactoryIr, 9);
    EXPECT_FALSE (cabinet.cabIrOn.load());

    PresetSetting withoutFile;
    withoutFile.factoryCabIrIndex = 1;

    cabinet.selectFromPreset (withoutFile);
    EXPECT_FALSE (cabinet.customIrInUse);
    EXPECT_EQ (cabinet.customIrFilename, "/preset.wav");
    EXPECT_EQ (cabinet.selectedFactoryIr, 1);
    EXPECT_TRUE (cabinet.cabIrOn.load());
}
