#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "ui/model/panel/panel.h"

using namespace qm::ui;

namespace {

QString originText(Origin origin) {
    return origin == Origin::User ? QStringLiteral("user") : QStringLiteral("program");
}

// Writes down the form-side events of a panel, each with what the item held when it was raised.
class EventLog {
public:
    explicit EventLog(Panel& panel) {
        QObject::connect(&panel, &Panel::valueChanged, [this](PanelItem* item, Origin origin) {
            add(QStringLiteral("value %1 %2 \"%3\"")
                    .arg(item->key(), originText(origin), item->text()));
        });
        QObject::connect(&panel, &Panel::checkedChanged, [this](PanelItem* item, Origin origin) {
            add(QStringLiteral("checked %1 %2 %3")
                    .arg(item->key(), originText(origin), item->isChecked() ? "on" : "off"));
        });
        QObject::connect(&panel, &Panel::clicked, [this](PanelItem* item) {
            add(QStringLiteral("click %1 %2").arg(item->key(), item->isChecked() ? "on" : "off"));
        });
        QObject::connect(&panel, &Panel::editEnded,
                         [this](PanelItem* item) { add("edit end " + item->key()); });
        QObject::connect(&panel, &Panel::valueCommitted,
                         [this](PanelItem* item) { add("committed " + item->key()); });
    }
    QStringList take() {
        QStringList out;
        out.swap(events_);
        return out;
    }

private:
    void add(const QString& event) { events_.append(event); }
    QStringList events_;
};

}  // namespace

// ---- keys ---------------------------------------------------------------------------------------

TEST(PanelKeys, FoundWithoutCaseAndUniqueWithinThePanel) {
    Panel panel;
    PanelItem* member = panel.add(ItemType::Text, "ACTIVITE_matricule", "Matricule");
    PanelItem* preview = panel.add(ItemType::SplitButton, "ID_Aperçu", " Aperçu ");
    PanelItem* portrait = preview->addSubItem(ItemType::MenuOption, "orPortrait", "Portrait");
    preview->addSubItem(ItemType::MenuOption, {}, "Paysage");

    EXPECT_EQ(panel.item("activite_MATRICULE"), member);
    EXPECT_EQ(panel.item("ID_APERÇU"), preview);
    EXPECT_EQ(panel.item("orportrait"), portrait) << "nested items are found from the panel";
    EXPECT_EQ(panel.item("ACTIVITE_nom"), nullptr);
    EXPECT_EQ(panel.item(""), nullptr) << "keyless items are not found by an empty key";
    EXPECT_EQ(panel.at(2), preview);
    EXPECT_EQ(panel.at(0), nullptr);
    EXPECT_EQ(panel.at(3), nullptr);
    EXPECT_EQ(portrait->position(), 0);
    EXPECT_THROW(panel.require("ACTIVITE_nom"), std::out_of_range);

    EXPECT_THROW(panel.add(ItemType::Text, "Activite_Matricule"), std::invalid_argument);
    PanelItem* name = panel.add(ItemType::Text, "ACTIVITE_nom");
    EXPECT_THROW(name->setKey("ACTIVITE_MATRICULE"), std::invalid_argument);
    EXPECT_EQ(name->key(), "ACTIVITE_nom");
    name->setKey("activite_NOM");  // its own key in another case
    EXPECT_EQ(panel.item("ACTIVITE_nom"), name);

    panel.remove(member);
    EXPECT_EQ(panel.item("ACTIVITE_matricule"), nullptr);
    EXPECT_NO_THROW(panel.add(ItemType::Text, "ACTIVITE_matricule")) << "a removed key is free";

    Panel other;
    EXPECT_NO_THROW(other.add(ItemType::Text, "ACTIVITE_nom")) << "keys are unique per panel";
}

TEST(PanelKeys, NumberedRowsWalkFromOneWhileTheKeyExists) {
    Panel panel;
    PanelItem* first = panel.add(ItemType::CheckBox, "AD_check1");
    PanelItem* second = panel.add(ItemType::CheckBox, "AD_check2");
    panel.add(ItemType::CheckBox, "AD_check4");
    panel.add(ItemType::CheckBox, "INVITE_check2");

    EXPECT_EQ(panel.numberedRows("ad_CHECK"), (QList<PanelItem*>{first, second}))
        << "row 3 is missing: row 4 is never reached";
    EXPECT_TRUE(panel.numberedRows("INVITE_check").isEmpty()) << "no row 1, no rows";
}

// ---- tree -------------------------------------------------------------------------------------

TEST(PanelTree, ChildrenFollowTheirParentAtAGreaterLevel) {
    Panel panel;
    PanelItem* identity = panel.add(ItemType::Group, "Identite");
    PanelItem* mail = panel.add(ItemType::Group, "Courriels");
    PanelItem* name = panel.addChild(identity, ItemType::Text, "LICENCE_nom");
    PanelItem* gmail = panel.addChild(mail, ItemType::CheckBox, "GMAIL");
    PanelItem* smtp = panel.addChild(gmail, ItemType::Text, "GMAIL_SMTP");
    PanelItem* town = panel.addChild(identity, ItemType::Text, "LICENCE_ville");

    EXPECT_EQ(panel.items(), (QList<PanelItem*>{identity, name, town, mail, gmail, smtp}));
    EXPECT_EQ(smtp->level(), 2);
    EXPECT_EQ(identity->children(), (QList<PanelItem*>{name, town}));
    EXPECT_EQ(mail->children(), (QList<PanelItem*>{gmail}));
    EXPECT_EQ(smtp->parentItem(), gmail);
    EXPECT_EQ(gmail->parentItem(), mail);
    EXPECT_EQ(mail->parentItem(), nullptr);

    mail->setExpanded(true);
    EXPECT_TRUE(gmail->isDisplayed());
    EXPECT_FALSE(smtp->isDisplayed()) << "its check box is folded";
    gmail->setExpanded(true);
    EXPECT_TRUE(smtp->isDisplayed());
    mail->setExpanded(false);
    EXPECT_FALSE(smtp->isDisplayed());

    // A heading whose sub-items jump two levels still owns them.
    PanelItem* note = panel.add(ItemType::Heading, "Note", {}, 0);
    PanelItem* deep = panel.add(ItemType::Text, "Deep", {}, 2);
    EXPECT_EQ(note->children(), (QList<PanelItem*>{deep}));

    panel.remove(mail);
    EXPECT_EQ(panel.items(), (QList<PanelItem*>{identity, name, town, note, deep}))
        << "an item goes with its descendants";
    EXPECT_EQ(panel.item("GMAIL_SMTP"), nullptr);
}

// ---- origin of changes --------------------------------------------------------------------------

namespace {

struct WriteCase {
    const char* what;
    std::function<void(Panel&, PanelItem&)> write;
    QStringList events;
    QString valueAfter;
};

}  // namespace

TEST(PanelEvents, EveryValueChangeIsRaisedWithItsOriginAndNothingElseIs) {
    const std::vector<WriteCase> cases = {
        {"program write",
         [](Panel&, PanelItem& i) { i.setValue(QStringLiteral("1234")); },
         {"value ACTIVITE_matricule program \"1234\""},
         "1234"},
        {"program write of the value it holds",
         [](Panel&, PanelItem& i) { i.setValue(QStringLiteral("0042")); },
         {},
         "0042"},
        {"program write by key",
         [](Panel& p, PanelItem&) { p.setValue("activite_matricule", QString()); },
         {"value ACTIVITE_matricule program \"\""},
         ""},
        {"write through the data layer's interface is the program's",
         [](Panel&, PanelItem& i) {
             qm::data::FieldSource& field = i;
             field.setValue(QDate(2024, 3, 15));
         },
         {"value ACTIVITE_matricule program \"15/03/2024\""},
         "15/03/2024"},
        {"user edit",
         [](Panel& p, PanelItem& i) {
             ASSERT_FALSE(p.userBeginEdit(&i).cancel);
             ASSERT_TRUE(p.userEndEdit(&i, QStringLiteral("77")));
         },
         {"value ACTIVITE_matricule user \"77\"", "edit end ACTIVITE_matricule",
          "committed ACTIVITE_matricule"},
         "77"},
        {"user edit that keeps the value",
         [](Panel& p, PanelItem& i) {
             p.userBeginEdit(&i);
             p.userEndEdit(&i, QStringLiteral("0042"));
         },
         {"edit end ACTIVITE_matricule", "committed ACTIVITE_matricule"},
         "0042"},
        {"tag, caption, visibility and tick are not the value",
         [](Panel&, PanelItem& i) {
             i.setTag(QStringLiteral("12"));
             i.setCaption(QStringLiteral("Adhérent"));
             i.setVisible(false);
             i.setChangedMark(true);
             i.setChecked(true);
         },
         {"checked ACTIVITE_matricule program on"},
         "0042"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel;
        PanelItem* item = panel.add(ItemType::Text, "ACTIVITE_matricule");
        item->setValue(QStringLiteral("0042"));
        EventLog log(panel);
        c.write(panel, *item);
        EXPECT_EQ(log.take(), c.events);
        EXPECT_EQ(item->text(), c.valueAfter);
    }
}

// A load writes the member number and counts on the change handler to fill the rest, before the
// write returns; writing the same number back (the household reload does) starts nothing.
TEST(PanelEvents, ProgramWritesRunTheChangeHandlerAtOnce) {
    Panel panel;
    PanelItem* member = panel.add(ItemType::TextWithButton, "ACTIVITE_matricule");
    PanelItem* name = panel.add(ItemType::Text, "OD_nom");
    int runs = 0;
    QObject::connect(&panel, &Panel::valueChanged, [&](PanelItem* item, Origin) {
        if (item != member)
            return;
        ++runs;
        name->setValue(member->text() == "1234" ? "DUPONT" : "");
    });

    member->setValue(QStringLiteral("1234"));
    EXPECT_EQ(name->text(), "DUPONT") << "filled before the write returned";
    member->setValue(QStringLiteral("1234"));
    EXPECT_EQ(runs, 1);
}

TEST(PanelEvents, HandlerMayRemoveTheItemItWasGiven) {
    Panel panel;
    panel.add(ItemType::Button, "Unload");
    QString seen;
    QObject::connect(&panel, &Panel::clicked, [&](PanelItem* item) {
        panel.clear();
        seen = item->key();  // still alive until the click has been handled
    });
    EXPECT_TRUE(panel.userClick(panel.item("Unload")));
    EXPECT_EQ(seen, "Unload");
    EXPECT_EQ(panel.count(), 0);
}

// ---- clicks and ticks ---------------------------------------------------------------------------

TEST(PanelClicks, TicksChangeBeforeTheClickAndOptionsExcludeTheirNeighbours) {
    Panel panel;
    PanelItem* states = panel.add(ItemType::Group, "Etat");
    PanelItem* all = panel.addChild(states, ItemType::OptionToggle, "EtatTout");
    PanelItem* accepted = panel.addChild(states, ItemType::OptionToggle, "EtatAccepté");
    panel.addChild(states, ItemType::Separator);
    PanelItem* transfers = panel.addChild(states, ItemType::OptionToggle, "EtatVirements");
    PanelItem* unpaid = panel.add(ItemType::CheckBox, "reste");
    all->setChecked(true);
    transfers->setChecked(true);
    EventLog log(panel);

    EXPECT_TRUE(panel.userClick(accepted));
    EXPECT_EQ(log.take(), (QStringList{"checked EtatTout user off", "checked EtatAccepté user on",
                                       "click EtatAccepté on"}));
    EXPECT_TRUE(transfers->isChecked()) << "beyond the separator: another run of options";

    panel.userClick(accepted);
    EXPECT_EQ(log.take(), QStringList{"click EtatAccepté on"}) << "an option stays ticked";

    panel.userClick(unpaid);
    panel.userClick(unpaid);
    EXPECT_EQ(log.take(), (QStringList{"checked reste user on", "click reste on",
                                       "checked reste user off", "click reste off"}));

    all->setChecked(true);
    EXPECT_TRUE(accepted->isChecked()) << "the program ticks what it means to tick";

    unpaid->setEnabled(false);
    EXPECT_FALSE(panel.userClick(unpaid));
    all->setVisible(false);
    EXPECT_FALSE(panel.userClick(all));
    panel.setVisible(false);
    EXPECT_FALSE(panel.userClick(transfers));
    EXPECT_EQ(log.take(), QStringList{"checked EtatTout program on"}) << "no user action taken";
}

TEST(PanelClicks, MenuOptionsExcludeEachOtherInsideTheirMenu) {
    Panel band;
    PanelItem* preview = band.add(ItemType::SplitButton, "ID_Aperçu");
    PanelItem* portrait = preview->addSubItem(ItemType::MenuOption, "orPortrait", "Portrait");
    PanelItem* landscape = preview->addSubItem(ItemType::MenuOption, {}, "Paysage");
    portrait->setChecked(true);

    EXPECT_TRUE(band.userClick(landscape));
    EXPECT_FALSE(band.isChecked("orPortrait"));
    EXPECT_TRUE(landscape->isChecked());
}

// ---- drop-down lists ----------------------------------------------------------------------------

TEST(PanelLists, TheListIsFilledWhenItOpens) {
    Panel panel;
    PanelItem* mode = panel.add(ItemType::DropDownList, "REGLEMENT_mode1");
    PanelItem* other = panel.add(ItemType::DropDownList, "REGLEMENT_mode2");
    QString command = "ID_Modifier";
    QObject::connect(&panel, &Panel::listOpening, [&](PanelItem* item, bool& cancel) {
        if (command == "ID_Visualiser") {
            cancel = true;
            return;
        }
        item->clearSubItems();
        item->addEntry("Chèque", "3");
        item->addEntry("Virement", "7");
    });
    EventLog log(panel);

    EXPECT_EQ(mode->dropDown(), DropDown::List);
    EXPECT_EQ(mode->subItemCount(), 0);
    EXPECT_TRUE(panel.userOpenList(mode));
    EXPECT_TRUE(panel.userOpenList(mode));
    EXPECT_EQ(mode->entryCaptions(), (QStringList{"Chèque", "Virement"})) << "refilled, not added";

    PanelItem* transfer = mode->entryByCaption("Virement");
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->key(), "7");
    EXPECT_TRUE(panel.userChooseEntry(mode, transfer));
    EXPECT_EQ(mode->text(), "Virement");
    EXPECT_EQ(log.take(), (QStringList{"value REGLEMENT_mode1 user \"Virement\"",
                                       "committed REGLEMENT_mode1"}));
    EXPECT_FALSE(panel.userChooseEntry(other, transfer)) << "an entry of another list";

    command = "ID_Visualiser";
    EXPECT_FALSE(panel.userOpenList(other));
    EXPECT_EQ(other->subItemCount(), 0);
}

// ---- editing
// --------------------------------------------------------------------------------------

TEST(PanelEditing, ARefusedEditTakesNoText) {
    Panel panel;
    PanelItem* label = panel.add(ItemType::Text, "ACTIVITE_libelle");
    label->setValue(QStringLiteral("Concert"));
    bool viewOnly = true;
    QObject::connect(&panel, &Panel::editStarting,
                     [&](PanelItem*, EditStart& edit) { edit.cancel = viewOnly; });

    const EditStart refused = panel.userBeginEdit(label);
    EXPECT_TRUE(refused.cancel);
    EXPECT_FALSE(panel.userEndEdit(label, "Opéra"));
    EXPECT_EQ(label->text(), "Concert");

    viewOnly = false;
    const EditStart edit = panel.userBeginEdit(label);
    EXPECT_FALSE(edit.cancel);
    EXPECT_EQ(edit.selStart, 0);
    EXPECT_EQ(edit.selLength, 7) << "the whole text selected unless a handler says otherwise";
    EXPECT_EQ(panel.editingItem(), label);
    EXPECT_TRUE(panel.userEndEdit(label, "Opéra"));
    EXPECT_EQ(label->text(), "Opéra");
    EXPECT_EQ(panel.editingItem(), nullptr);
    EXPECT_FALSE(panel.userEndEdit(label, "Ballet")) << "one edit, one end";
}

TEST(PanelEditing, DateDropDownHandsBackTheWindowTheHandlerPlaced) {
    Panel panel;
    PanelItem* date = panel.add(ItemType::TextDropDown, "ACTIVITE_date_debut");
    date->setDropDown(DropDown::Date);
    PanelItem* month = panel.add(ItemType::TextDropDown, "mois");
    month->setDropDown(DropDown::Month);
    QObject picker;
    QObject::connect(&panel, &Panel::dateDropDown, [&](PanelItem* item, QObject*& window) {
        if (item->dropDown() == DropDown::Date)
            window = &picker;
    });

    EXPECT_EQ(panel.userDateDropDown(date), &picker);
    EXPECT_EQ(panel.userDateDropDown(month), nullptr);
}

// ---- the panel's own state ----------------------------------------------------------------------

TEST(PanelState, OneSelectedItemAtATime) {
    Panel panel;
    PanelItem* a = panel.add(ItemType::Text, "a");
    PanelItem* b = panel.add(ItemType::Text, "b");

    a->setSelected(true);
    EXPECT_TRUE(panel.userSelect(b));
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(panel.selectedItem(), b);

    panel.remove(b);
    EXPECT_EQ(panel.selectedItem(), nullptr);
}
