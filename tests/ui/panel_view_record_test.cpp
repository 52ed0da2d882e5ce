#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>

#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/date_pickers.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/panel_view/entry_list_popup.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

using namespace qm::ui;

// Readable failures: texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, const QPoint& at) {
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

void pressKey(QWidget* widget, int key, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
    // The delegate commits and closes its editor on the next turn of the event loop.
    QApplication::processEvents();
}

void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) pressKey(widget, 0, QString(c));
}

QString originText(Origin origin) {
    return origin == Origin::User ? QStringLiteral("user") : QStringLiteral("program");
}

// The form side of a panel: what its handlers were told, in order.
class EventLog {
public:
    explicit EventLog(Panel& panel) {
        QObject::connect(&panel, &Panel::valueChanged, [this](PanelItem* item, Origin origin) {
            events << QStringLiteral("value %1 %2 \"%3\"")
                          .arg(item->key(), originText(origin), item->text());
        });
        QObject::connect(&panel, &Panel::checkedChanged, [this](PanelItem* item, Origin origin) {
            events << QStringLiteral("checked %1 %2 %3")
                          .arg(item->key(), originText(origin), item->isChecked() ? "on" : "off");
        });
        QObject::connect(&panel, &Panel::clicked,
                         [this](PanelItem* item) { events << "click " + item->key(); });
        QObject::connect(&panel, &Panel::buttonPressed,
                         [this](PanelItem* item) { events << "button " + item->key(); });
        QObject::connect(&panel, &Panel::editStarting, [this](PanelItem* item, EditStart&) {
            events << "edit start " + item->key();
        });
        QObject::connect(&panel, &Panel::editEnded,
                         [this](PanelItem* item) { events << "edit end " + item->key(); });
        QObject::connect(&panel, &Panel::valueCommitted,
                         [this](PanelItem* item) { events << "committed " + item->key(); });
    }
    QStringList take() {
        QStringList out;
        out.swap(events);
        return out;
    }
    QStringList events;
};

// A small registration sheet: a group of typed items of every kind, and a folded group of
// payment lines.
class PanelViewTest : public ::testing::Test {
protected:
    PanelViewTest() {
        PanelItem* group = panel.add(ItemType::Group, "GROUPE_activite", "Activité");
        group->setExpanded(true);
        name = panel.addChild(group, ItemType::Text, "ACTIVITE_nom", "Nom :");
        amount = panel.addChild(group, ItemType::TextWithButton, "REGLEMENT_montant1", "Montant :");
        amount->setValue("100");
        situation =
            panel.addChild(group, ItemType::DropDownList, "CONJOINT_situation", "Situation :");
        date = panel.addChild(group, ItemType::TextDropDown, "ACTIVITE_date", "Date :");
        date->setDropDown(DropDown::Date);
        month = panel.addChild(group, ItemType::TextDropDown, "ECHEANCE_mois", "Mois :");
        month->setDropDown(DropDown::Month);
        option = panel.addChild(group, ItemType::CheckBox, "ACTIVITE_option", "Option");
        panel.addChild(group, ItemType::MultiLineText, "ACTIVITE_observations", "Observations :")
            ->setValue("Première ligne\nSeconde ligne");
        panel.addChild(group, ItemType::MaskedText, "PWD", "Mot de passe :")->setValue("secret");
        payments = panel.add(ItemType::Group, "GROUPE_reglements", "Règlements");
        panel.addChild(payments, ItemType::Number, "REGLEMENT_montant2", "Montant 2 :")
            ->setValue("25,00");

        view.resize(460, 420);
        view.show();
        log = std::make_unique<EventLog>(panel);
    }

    QPoint centre(const QRect& rect) { return rect.center(); }

    Panel panel;
    PanelView view{&panel};
    PanelItem* name;
    PanelItem* amount;
    PanelItem* situation;
    PanelItem* date;
    PanelItem* month;
    PanelItem* option;
    PanelItem* payments;
    std::unique_ptr<EventLog> log;
};

}  // namespace

// ---- typing ----

TEST_F(PanelViewTest, TypedAmountReachesThePanelAsTheUsersEdit) {
    // The edit-start handlers choose what is selected, so what the keys replace.
    struct Case {
        const char* name;
        std::function<void(EditStart&)> start;
        QString expected;
    } cases[] = {
        {"whole text selected by default", [](EditStart&) {}, "12,5"},
        {"caret put at the end", [](EditStart& e) { e.selStart = 3, e.selLength = 0; }, "10012,5"},
        {"length -1 selects to the end", [](EditStart& e) { e.selStart = 1, e.selLength = -1; },
         "112,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        amount->setValue("100");
        const auto handler = QObject::connect(&panel, &Panel::editStarting,
                                              [&](PanelItem*, EditStart& e) { c.start(e); });
        log->take();

        click(view.viewport(), centre(view.valueRect(amount)));
        QWidget* editor = view.activeEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(panel.editingItem(), amount);
        type(editor, "12,5");
        pressKey(editor, Qt::Key_Return);

        EXPECT_EQ(view.activeEditor(), nullptr);
        EXPECT_EQ(panel.editingItem(), nullptr);
        EXPECT_EQ(amount->text(), c.expected);
        EXPECT_EQ(log->take(),
                  QStringList({"click REGLEMENT_montant1", "edit start REGLEMENT_montant1",
                               "value REGLEMENT_montant1 user \"" + c.expected + "\"",
                               "edit end REGLEMENT_montant1", "committed REGLEMENT_montant1"}));
        QObject::disconnect(handler);
    }
}

TEST_F(PanelViewTest, RefusedOrAbandonedEditWritesNothing) {
    // View mode: the handler refuses the edit, no editor opens.
    const auto refuse = QObject::connect(&panel, &Panel::editStarting,
                                         [](PanelItem*, EditStart& e) { e.cancel = true; });
    EXPECT_FALSE(view.editItem(name));
    EXPECT_EQ(view.activeEditor(), nullptr);
    EXPECT_EQ(panel.editingItem(), nullptr);
    QObject::disconnect(refuse);

    // Escape leaves the value as it was and ends the panel's edit.
    ASSERT_TRUE(view.editItem(amount));
    type(view.activeEditor(), "999");
    pressKey(view.activeEditor(), Qt::Key_Escape);
    EXPECT_EQ(view.activeEditor(), nullptr);
    EXPECT_EQ(panel.editingItem(), nullptr);
    EXPECT_EQ(amount->text(), "100");

    // A disabled item takes no edit at all.
    name->setEnabled(false);
    EXPECT_FALSE(view.editItem(name));
    EXPECT_FALSE(view.model()->flags(view.indexOf(name, PanelModel::ValueColumn)) &
                 Qt::ItemIsEnabled);
    EXPECT_EQ(log->take(),
              QStringList({"edit start ACTIVITE_nom", "edit start REGLEMENT_montant1"}));
}

TEST_F(PanelViewTest, TypingOnTheCurrentItemStartsItsEdit) {
    view.setCurrentIndex(view.indexOf(name));
    pressKey(&view, Qt::Key_D, "D");
    ASSERT_NE(view.activeEditor(), nullptr) << "the key opens the editor and goes into it";
    type(view.activeEditor(), "urand");
    pressKey(view.activeEditor(), Qt::Key_Return);
    EXPECT_EQ(name->text(), "Durand");
}

TEST_F(PanelViewTest, PasswordIsShownMaskedAndEditedInClear) {
    PanelItem* password = panel.item("PWD");
    EXPECT_EQ(view.indexOf(password, PanelModel::ValueColumn).data().toString(), "******");
    ASSERT_TRUE(view.editItem(password));
    auto* line = qobject_cast<QLineEdit*>(view.activeEditor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    type(line, "abc");
    pressKey(line, Qt::Key_Return);
    EXPECT_EQ(password->text(), "abc");
}

TEST_F(PanelViewTest, ProgramRebuildingThePanelWhenAnEditEndsIsShownAfresh) {
    // A load run by the edit-end handler replaces every item, the edited one included.
    QObject::connect(&panel, &Panel::editEnded, [this](PanelItem*) {
        panel.clear();
        panel.add(ItemType::Text, "OD_nom", "Nom :")->setValue("Durand");
        panel.add(ItemType::Text, "OD_prenom", "Prénom :");
    });
    ASSERT_TRUE(view.editItem(name));
    type(view.activeEditor(), "Martin");
    pressKey(view.activeEditor(), Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(view.activeEditor(), nullptr);
    ASSERT_EQ(view.model()->rowCount(), 2);
    EXPECT_EQ(view.model()->index(0, PanelModel::ValueColumn).data().toString(), "Durand");
    EXPECT_TRUE(view.editItem(panel.item("OD_prenom"))) << "the new items take edits";
}

// ---- drop-downs, buttons, clicks ----

TEST_F(PanelViewTest, ListIsFilledOnOpeningThenAnEntryIsChosen) {
    int openings = 0;
    QObject::connect(&panel, &Panel::listOpening, [&](PanelItem* item, bool&) {
        ++openings;
        item->clearSubItems();
        item->addEntry("Marié", "1");
        item->addEntry("Pacsé", "2");
        item->addEntry("Célibataire", "3");
    });
    click(view.viewport(), centre(view.dropDownRect(situation)));
    auto* popup = qobject_cast<EntryListPopup*>(view.dropDownWindow());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_EQ(popup->list()->count(), 3);
    EXPECT_EQ(popup->list()->item(1)->text(), "Pacsé");

    QListWidget* list = popup->list();
    click(list->viewport(), list->visualItemRect(list->item(1)).center());

    EXPECT_EQ(situation->text(), "Pacsé");
    EXPECT_EQ(view.dropDownWindow(), nullptr);
    EXPECT_EQ(log->take(), QStringList({"value CONJOINT_situation user \"Pacsé\"",
                                        "committed CONJOINT_situation"}));

    // Opened again: the list is filled afresh and the current value is the current entry.
    ASSERT_TRUE(view.openDropDown(situation));
    popup = qobject_cast<EntryListPopup*>(view.dropDownWindow());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(popup->list()->currentRow(), 1);
    view.closeDropDown();
}

TEST_F(PanelViewTest, RefusedListDoesNotOpen) {
    QObject::connect(&panel, &Panel::listOpening, [](PanelItem* item, bool& cancel) {
        item->addEntry("Marié");
        cancel = true;
    });
    EXPECT_FALSE(view.openDropDown(situation));
    EXPECT_EQ(view.dropDownWindow(), nullptr);
    EXPECT_TRUE(situation->text().isEmpty());
}

TEST_F(PanelViewTest, DateIsPickedInTheSharedPickerWhenNoHandlerPlacesOne) {
    date->setValue("02/01/2024");
    log->take();
    click(view.viewport(), centre(view.dropDownRect(date)));
    auto* picker = qobject_cast<DatePicker*>(view.dropDownWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 1, 2)) << "opens on the item's date";
    EXPECT_EQ(panel.editingItem(), date) << "the picker edits the item as typing would";

    picker->calendar()->setSelectedDate(QDate(2024, 3, 15));
    auto* days = picker->calendar()->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    pressKey(days, Qt::Key_Return);

    EXPECT_EQ(date->text(), "15/03/2024");
    EXPECT_EQ(panel.editingItem(), nullptr);
    EXPECT_EQ(view.dropDownWindow(), nullptr);
    EXPECT_EQ(log->take(),
              QStringList({"edit start ACTIVITE_date", "value ACTIVITE_date user \"15/03/2024\"",
                           "edit end ACTIVITE_date", "committed ACTIVITE_date"}));

    // Closed without a day written: the edit ends with nothing written.
    ASSERT_TRUE(view.openDropDown(date));
    view.closeDropDown();
    EXPECT_EQ(panel.editingItem(), nullptr);
    EXPECT_EQ(date->text(), "15/03/2024");

    // Refused in view mode: no picker.
    QObject::connect(&panel, &Panel::editStarting,
                     [](PanelItem*, EditStart& e) { e.cancel = true; });
    EXPECT_FALSE(view.openDropDown(date));
    EXPECT_EQ(view.dropDownWindow(), nullptr);
}

TEST_F(PanelViewTest, MonthPickerWritesEachMonthClickedAsAnEdit) {
    month->setValue("11/2023");
    ASSERT_TRUE(view.openDropDown(month));
    auto* picker = qobject_cast<MonthPicker*>(view.dropDownWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2023, 11, 1));
    log->take();

    // A click writes and keeps the picker open; the next one is another edit.
    emit picker->calendar()->clicked(QDate(2024, 3, 10));
    EXPECT_EQ(month->text(), "03/2024");
    EXPECT_EQ(view.dropDownWindow(), picker);
    emit picker->calendar()->clicked(QDate(2024, 4, 10));
    EXPECT_EQ(month->text(), "04/2024");
    EXPECT_EQ(log->take(),
              QStringList({"value ECHEANCE_mois user \"03/2024\"", "edit end ECHEANCE_mois",
                           "committed ECHEANCE_mois", "edit start ECHEANCE_mois",
                           "value ECHEANCE_mois user \"04/2024\"", "edit end ECHEANCE_mois",
                           "committed ECHEANCE_mois"}));
    view.closeDropDown();
    EXPECT_EQ(panel.editingItem(), nullptr);
}

TEST_F(PanelViewTest, HandlersPickerDropsDownUnderTheItem) {
    QWidget picker;
    picker.resize(180, 160);
    QObject::connect(&panel, &Panel::dateDropDown,
                     [&](PanelItem*, QObject*& window) { window = &picker; });
    click(view.viewport(), centre(view.dropDownRect(date)));

    EXPECT_EQ(view.dropDownWindow(), &picker);
    EXPECT_TRUE(picker.isVisible());
    const QPoint under = view.viewport()->mapToGlobal(view.valueRect(date).bottomLeft());
    EXPECT_GE(picker.geometry().top(), under.y());
    EXPECT_EQ(panel.editingItem(), nullptr) << "the handlers' picker writes the item itself";
    view.closeDropDown();
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(PanelViewTest, ClicksGoToThePanelByKindOfItem) {
    click(view.viewport(), centre(view.buttonRect(amount)));
    click(view.viewport(), centre(view.captionRect(option)));
    click(view.viewport(), centre(view.captionRect(option)));
    EXPECT_EQ(log->take(),
              QStringList({"button REGLEMENT_montant1", "checked ACTIVITE_option user on",
                           "click ACTIVITE_option", "checked ACTIVITE_option user off",
                           "click ACTIVITE_option"}));
    EXPECT_EQ(panel.selectedItem(), option) << "the clicked item becomes the current one";

    // A click on a group's header unfolds it.
    ASSERT_FALSE(payments->isExpanded());
    click(view.viewport(), centre(view.captionRect(payments)));
    EXPECT_TRUE(payments->isExpanded());
    EXPECT_TRUE(view.isExpanded(view.indexOf(payments)));

    // Space on the current item is a click: the group (current now) folds, the box ticks.
    pressKey(&view, Qt::Key_Space, " ");
    EXPECT_FALSE(payments->isExpanded());
    view.setCurrentIndex(view.indexOf(option));
    pressKey(&view, Qt::Key_Space, " ");
    EXPECT_TRUE(option->isChecked());

    option->setEnabled(false);
    log->take();
    click(view.viewport(), centre(view.captionRect(option)));
    EXPECT_TRUE(option->isChecked()) << "a disabled item takes no click";
    EXPECT_TRUE(log->take().isEmpty());
}

// ---- the program's changes ----

TEST_F(PanelViewTest, ViewFollowsTheProgramsChanges) {
    const QModelIndex nameRow = view.indexOf(name);
    name->setVisible(false);
    EXPECT_TRUE(view.isRowHidden(nameRow.row(), nameRow.parent()));
    name->setVisible(true);
    EXPECT_FALSE(view.isRowHidden(nameRow.row(), nameRow.parent()));

    name->setValue("Dupont");
    name->setTooltip("Nom de l'adhérent");
    name->setDrawColour(0xFF0000);
    EXPECT_EQ(view.indexOf(name, PanelModel::ValueColumn).data().toString(), "Dupont");
    EXPECT_EQ(nameRow.data(Qt::ToolTipRole).toString(), "Nom de l'adhérent");
    EXPECT_EQ(nameRow.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

    payments->setExpanded(true);
    EXPECT_TRUE(view.isExpanded(view.indexOf(payments)));
    view.collapse(view.indexOf(payments));  // the user folds it with the tree's mark
    EXPECT_FALSE(payments->isExpanded());

    // Focus on an item by key: the item becomes the view's current row.
    focusSheetItem(panel, "ECHEANCE_mois");
    EXPECT_EQ(view.currentIndex().siblingAtColumn(0), view.indexOf(month));

    // Items changed while drawing is suspended show when it comes back.
    panel.setRedraw(false);
    PanelItem* added = panel.addChild(payments, ItemType::Number, "REGLEMENT_montant3");
    added->setVisible(false);
    panel.setRedraw(true);
    const QModelIndex addedRow = view.indexOf(added);
    ASSERT_TRUE(addedRow.isValid());
    EXPECT_TRUE(view.isRowHidden(addedRow.row(), addedRow.parent()));

    panel.setVisible(false);
    EXPECT_FALSE(view.isVisible());
    panel.setVisible(true);
    EXPECT_TRUE(view.isVisible());
}

TEST_F(PanelViewTest, ItemsNestByLevel) {
    Panel nested;
    nested.add(ItemType::Group, "A", "A");
    nested.add(ItemType::Text, "B", "B", 2);
    nested.add(ItemType::Text, "C", "C", 1);
    nested.add(ItemType::Text, "D", "D", 2);
    nested.add(ItemType::Group, "E", "E");
    PanelModel model(&nested);
    const auto keyAt = [&](const QModelIndex& index) { return model.itemAt(index)->key(); };
    const QModelIndex a = model.index(0, 0);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.rowCount(a), 2) << "B two levels down and C one level down both hang under A";
    EXPECT_EQ(keyAt(model.index(0, 0, a)), "B");
    const QModelIndex c = model.index(1, 0, a);
    EXPECT_EQ(keyAt(c), "C");
    ASSERT_EQ(model.rowCount(c), 1);
    EXPECT_EQ(keyAt(model.index(0, 0, c)), "D");
    EXPECT_EQ(model.parent(model.index(0, 0, c)), c);
    EXPECT_EQ(keyAt(model.index(1, 0)), "E");

    nested.item("D")->setLevel(0);
    EXPECT_EQ(model.rowCount(), 3) << "a new level moves the row";
}

// ---- the bars' look and the sheet tab ----

namespace {

class RecordingSheet : public ActivitySheetBase {
public:
    void onMenuAction(const QString& command, bool) override { commands << command; }
    QStringList commands;
};

}  // namespace

TEST(PanelViewStyle, ColoursOfBarsSheetsAndToggles) {
    Panel bar;
    PanelItem* ticked = bar.add(ItemType::OptionToggle, "En cours", "En cours");
    ticked->setChecked(true);
    PanelItem* unticked = bar.add(ItemType::ToggleButton, "Tous", "Tous");
    PanelItem* heading = bar.add(ItemType::Heading, "Filtres", "Filtres");
    PanelItem* check = bar.add(ItemType::CheckBox, "OD_actif", "Actif");
    PanelItem* text = bar.add(ItemType::Text, "date_debut", "Du :");

    PanelView view(&bar, PanelView::ViewStyle::SideBar);
    styleSheet(view, &bar);
    EXPECT_EQ(view.picture(), PanelView::Picture::Standard);
    EXPECT_EQ(bar.borderStyle(), 0);
    EXPECT_EQ(view.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ticked->drawColour(), kBlack);
    for (PanelItem* white : {unticked, heading, check, text})
        EXPECT_EQ(white->drawColour(), kWhite);

    styleSheet(view, nullptr, true);
    EXPECT_EQ(view.picture(), PanelView::Picture::Alternative);

    applySheetStyle(bar);
    for (PanelItem* yellow : {heading, check}) EXPECT_EQ(yellow->highlightColour(), kYellow);
    for (PanelItem* kept : {ticked, unticked, text})
        EXPECT_EQ(kept->highlightColour(), kDefaultColour);

    struct Case {
        bool checked;
        bool inverted;
        qint64 colour;
    } cases[] = {
        {true, false, kWhite}, {false, false, kBlack}, {false, true, kWhite}, {true, true, kBlack}};
    for (const Case& c : cases) {
        unticked->setChecked(c.checked);
        highlightGroupHeader(*unticked, c.inverted);
        EXPECT_EQ(unticked->drawColour(), c.colour) << c.checked << " inverted " << c.inverted;
    }
    text->setDrawColour(kDefaultColour);
    highlightGroupHeader(*text, false);
    EXPECT_EQ(text->drawColour(), kDefaultColour) << "only the bar's toggles";
}

TEST(PanelViewStyle, GroupHeaderClickRefreshesOnItsRefreshKeyOnly) {
    Panel bar;
    PanelItem* current = bar.add(ItemType::OptionToggle, "En cours", "En cours");
    PanelItem* all = bar.add(ItemType::OptionToggle, "Tous", "Tous");
    PanelItem* toggle = bar.add(ItemType::ToggleButton, "en COURS2", "Autre");
    RecordingSheet form;
    current->setChecked(false);

    onGroupHeaderClick(form, *all, "En cours");
    onGroupHeaderClick(form, *toggle, "en COURS2");  // a toggle, not an option
    EXPECT_TRUE(form.commands.isEmpty());
    onGroupHeaderClick(form, *current, "en cours");
    EXPECT_EQ(form.commands, QStringList({"ID_Actualiser"}));
    EXPECT_EQ(current->drawColour(), kWhite) << "drawn inverted: unticked is white";
}

TEST(PanelViewStyle, ShowSheetTabBringsTheFirstPageAndTheItemForward) {
    Panel page;
    page.add(ItemType::Text, "ACTIVITE_nom");
    PanelItem* member = page.add(ItemType::Text, "ACTIVITE_matricule");
    RecordingSheet form;
    form.setPageCount(3);
    form.setPage(3);

    const QString start =
        showSheetTab(form, page, "activite_MATRICULE", QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
    EXPECT_EQ(form.mode(), SheetMode);
    EXPECT_EQ(form.page(), 1);
    EXPECT_TRUE(member->isSelected());
    EXPECT_EQ(start, "15/03/2024 09:05:00");

    // A hidden panel is left as it is.
    page.setVisible(false);
    focusSheetItem(page, "ACTIVITE_nom");
    EXPECT_TRUE(member->isSelected());
    page.setVisible(true);
    focusSheetItem(page, "ACTIVITE_inconnu");
    EXPECT_TRUE(member->isSelected());
}

TEST(PanelViewStyle, ShowSheetTabOnScreenSelectsTheFramesSheetTab) {
    Panel panel;
    panel.add(ItemType::Text, "SAISON_nom", "Nom :");
    PanelItem* code = panel.add(ItemType::Text, "SAISON_code", "Code :");
    SheetBase form;
    form.setNavigatorId(4007);
    FormFrame frame(form);
    PanelView view(&panel);
    frame.setSheetView(&view);
    frame.show();

    showSheetTab(frame, panel, "SAISON_code", QDateTime(QDate(2024, 3, 15), QTime(9, 5)), nullptr,
                 4007);
    EXPECT_EQ(form.mode(), SheetMode);
    EXPECT_EQ(frame.mainTabs()->currentIndex(), 1);
    EXPECT_EQ(view.currentIndex().siblingAtColumn(0), view.indexOf(code));
}

// ---- pictures ----

TEST_F(PanelViewTest, ScreenshotsOfARecordPanelAndASideBar) {
    name->setValue("Dupont");
    date->setValue("15/03/2024");
    month->setValue("03/2024");
    option->setChecked(true);
    payments->setExpanded(true);
    focusSheetItem(panel, "REGLEMENT_montant1");
    applySheetStyle(panel);

    Panel bar;
    bar.add(ItemType::Heading, "Filtres", "Filtres");
    bar.add(ItemType::OptionToggle, "En cours", "En cours")->setChecked(true);
    bar.add(ItemType::OptionToggle, "Tous", "Tous");
    bar.add(ItemType::Separator);
    bar.add(ItemType::Button, "imprimer", "Imprimer la liste");
    PanelView side(&bar, PanelView::ViewStyle::SideBar);
    side.resize(220, 200);
    styleSheet(side, &bar);

    const QDir dir(QString::fromStdString(::testing::TempDir()));
    ASSERT_TRUE(dir.mkpath("quilmera-panel-view"));
    for (auto [widget, file] :
         {std::pair<QWidget*, QString>{&view, "record_panel.png"}, {&side, "side_bar.png"}}) {
        const QString path = dir.filePath("quilmera-panel-view/" + file);
        const QImage image = widget->grab().toImage();
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 0);
        // Something was drawn: not one flat colour.
        EXPECT_NE(image.pixelColor(5, 5), image.pixelColor(image.width() / 2, image.height() / 3))
            << file.toStdString();
    }
}
