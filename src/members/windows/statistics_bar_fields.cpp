#include "members/windows/statistics_bar_fields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <QTabWidget>

#include "core/dates.h"
#include "core/services/message_service.h"
#include "core/services/user_settings.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/member_windows.h"
#include "output/document_render.h"
#include "output/file_dialogs.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"
#include "ui/widgets/date_pickers.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"

namespace qm::members {

QWidget* addDateField(FieldToolBar& bar, ui::Panel& panel, const QString& key, int width) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* field = new ItemField(panel, key, false);
    field->setObjectName(key);
    field->setFixedWidth(width);
    layout->addWidget(field);
    auto* pick = new QToolButton;
    pick->setText(QStringLiteral("▾"));
    layout->addWidget(pick);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bar.setItemWidget(key, box);
    QObject::connect(pick, &QToolButton::clicked, box, [&panel, key, box] {
        if (std::optional<QDate> d =
                ui::DatePicker::pick(core::readDate(panel.text(key)), box->window())) {
            panel.setValue(key, core::formatFrenchDate(*d), ui::Origin::User);
            emit panel.valueCommitted(panel.item(key));
        }
    });
    return field;
}

ItemCombo::ItemCombo(ui::Panel& panel, const QString& key, std::function<QStringList()> entries,
                     QWidget* parent)
    : QComboBox(parent), panel_(panel), key_(key), entries_(std::move(entries)) {
    setObjectName(key);
    setEditable(true);
    setMinimumWidth(120);
    setInsertPolicy(QComboBox::NoInsert);
    setEditText(panel_.text(key_));
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (panel_.text(key_) != text)
            panel_.setValue(key_, text, ui::Origin::User);
    });
}

void ItemCombo::showPopup() {
    const QString typed = currentText();
    blockSignals(true);
    clear();
    addItems(entries_());
    setEditText(typed);
    blockSignals(false);
    QComboBox::showPopup();
}

bool storedTick(const core::UserSettings* settings, const QString& caption, const QString& key) {
    if (!settings)
        return false;
    bool number = false;
    const double v = settings->value(caption, key).trimmed().toDouble(&number);
    return number && v != 0;
}

void storeTick(core::UserSettings* settings, const QString& caption, const QString& key,
               bool ticked) {
    if (settings)
        settings->setValue(caption, key, ticked ? QStringLiteral("-1") : QStringLiteral("0"));
}

ui::VsFlexGroup* makeWindowList(const MemberWindowEnvironment& env, QWidget* host,
                                ui::ListHost* listHost) {
    auto* list = new ui::VsFlexGroup;
    list->setHostName(host->objectName());
    list->setHost(listHost);
    list->setStatusBar(env.statusBar);
    if (env.services.settings)
        list->applySelectionColours(*env.services.settings);
    return list;
}

void showWindowTab(QTabWidget& tabs, ui::SheetBase& sheet, int tab) {
    tabs.blockSignals(true);
    tabs.setCurrentIndex(tab - 1);
    tabs.blockSignals(false);
    sheet.setMode(ui::FormMode(tab));
}

bool previewCommand(const QString& command, ui::PreviewView& preview,
                    const MemberWindowEnvironment& env, const QString& caption, QWidget* owner) {
    auto say = [&](const QString& error) {
        if (!error.isEmpty() && env.services.message)
            env.services.message->timedMsgBox(error, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                              caption, 30);
    };
    if (command == QLatin1String("ID_Imprimer")) {
        QString error;
        if (!preview.print(&error))
            say(error);
        return true;
    }
    if (command != QLatin1String("ID_Pdf"))
        return false;
    if (!preview.documentLayout())
        return true;
    ui::QtFileChooser qt(owner);
    output::FileChooser& files = env.files ? *env.files : qt;
    const QString path = files.choose(output::pdfFileRequest(env.dataFolder));
    if (path.isEmpty())
        return true;
    QString error;
    if (!output::writePdf(*preview.documentLayout(), path, &error))
        say(error);
    else if (env.openFile)
        env.openFile(path);
    return true;
}

}  // namespace qm::members
