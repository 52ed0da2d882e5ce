#include "members/windows/staff_list_page.h"

#include <QDate>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>

#include "members/windows/field_tool_bar.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"

namespace qm::members {

namespace {

constexpr int kDateColumn = 3;

// The entry dates, read "yyyy/MM/dd", shown "dd MMM yyyy"; any other text as it is.
QString shownCell(int column, const QString& text) {
    if (column != kDateColumn)
        return text;
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    return d.isValid() ? QLocale(QLocale::French, QLocale::France)
                             .toString(d, QStringLiteral("dd MMM yyyy"))
                       : text;
}

ui::ListData staffData(const QList<QStringList>& rows) {
    QList<ui::ListColumn> columns;
    for (const QString& caption : StaffList::header()) columns << ui::ListColumn::text(caption);
    ui::ListData data(columns);
    qint64 key = 0;
    for (const QStringList& cells : rows) {
        const int r = data.appendRow(++key);
        for (int c = 0; c < cells.size() && c < columns.size(); ++c)
            data.setText(r, c, shownCell(c, cells[c]));
    }
    return data;
}

ui::VsFlexGroup* makeGrid() {
    auto* grid = new ui::VsFlexGroup;
    grid->groupBar()->hide();
    grid->list().setCountLineSuppressed(true);
    grid->setData(staffData({}));
    return grid;
}

QWidget* page(ui::Panel& bar, ui::VsFlexGroup* grid) {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new FieldToolBar(&bar));
    layout->addWidget(grid, 1);
    return w;
}

void buildBar(ui::Panel& bar, const char* commandKey, const char* commandCaption) {
    using namespace ui::ItemType;
    bar.add(Heading, {}, QStringLiteral("Adhérents"));
    bar.add(Button, QString::fromUtf8(commandKey), QString::fromUtf8(commandCaption));
    ui::PanelItem* print = bar.add(SplitButton, QStringLiteral("liste"), QStringLiteral("Etat"));
    print->addSubItem(MenuOption, QStringLiteral("orPortrait"), QStringLiteral("Portrait"))
        ->setChecked(true);
    print->addSubItem(MenuOption, QStringLiteral("orPaysage"), QStringLiteral("Paysage"));
}

}  // namespace

StaffListPage::StaffListPage(data::Connection& conn, QWidget* parent)
    : QWidget(parent), conn_(conn) {
    buildBar(staffBar_, "Analyse", " Analyse");
    buildBar(missingBar_, "AddNew", " Création de nouveaux OD");
    staff_ = makeGrid();
    missing_ = makeGrid();
    pages_ = new QTabWidget;
    pages_->addTab(page(staffBar_, staff_), QStringLiteral("Liste du personnel"));
    pages_->addTab(page(missingBar_, missing_), QStringLiteral("Absents du fichier"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    // "Etat" and "Création de nouveaux OD" are given no work.
    connect(&staffBar_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (item && item->key() == QLatin1String("Analyse"))
            analyse();
    });
}

bool StaffListPage::load(const QString& path) {
    std::optional<StaffList> read = readStaffList(path);
    if (!read)
        return false;
    list_ = *read;
    // The workbook's own title line is not shown.
    staff_->setData(staffData(list_.rows.mid(1)));
    pages_->setCurrentIndex(0);
    return true;
}

void StaffListPage::analyse() {
    missing_->setData(staffData(staffNotInRegister(conn_, list_)));
    pages_->setCurrentIndex(1);
}

}  // namespace qm::members
