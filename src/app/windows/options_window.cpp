#include "app/windows/options_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ini_user_settings.h"
#include "app/options_sheet.h"
#include "app/windows/shell_context.h"
#include "app/windows/small_dialogs.h"
#include "rules/settings_reads.h"
#include "rules/text_helpers.h"
#include "ui/widgets/panel_view/band_view.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::app::windows {

namespace {

// A stored colour ("&H00BBGGRR&" or a number) as Qt shows it.
QColor colourOf(const QString& text) {
    const qint64 v = storedNumber(text);
    const quint32 bgr = quint32(v) & 0xFFFFFF;
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString colourText(const QColor& c) {
    return rules::toHexLiteral(qint32(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

}  // namespace

OptionsWindow::OptionsWindow(ShellContext& context, core::MessageService& messages, QWidget* parent)
    : QDialog(parent), ctx_(context) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));

    OptionsSheet::Context c{ctx_.conn(),
                            ctx_.settings,
                            *ctx_.userSettings,
                            messages,
                            ctx_.secrets,
                            ctx_.user.isAccountingOnly(),
                            rules::isBilletteriesEnabled(),
                            ctx_.installationFile,
                            30};
    OptionsSheet::Dialogs d;
    d.pickColour = [this](const QString& current) -> std::optional<QString> {
        const QColor chosen = QColorDialog::getColor(colourOf(current), this);
        return chosen.isValid() ? std::optional<QString>(colourText(chosen)) : std::nullopt;
    };
    d.pickFolder = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title, start);
    };
    d.pickFile = [this](const QString& title, const QString& filter, const QString& start) {
        return QFileDialog::getOpenFileName(this, title, start, filter);
    };
    d.pickFont = [this](const QString& name, int size) -> std::optional<std::pair<QString, int>> {
        QFont initial(name.isEmpty() ? font().family() : name);
        if (size > 0)
            initial.setPointSize(size);
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, this);
        if (!ok)
            return std::nullopt;
        return std::make_pair(f.family(), f.pointSize());
    };
    d.askServicePassword = [this] { return askPassword(this); };
    d.printers = [] { return QPrinterInfo::availablePrinterNames(); };
    sheet_ = std::make_unique<OptionsSheet>(std::move(c), std::move(d));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* band = new QToolBar(this);
    QAction* close =
        band->addAction(ui::standardBandImage(QStringLiteral("Fermer")), QStringLiteral("Fermer"));
    close->setObjectName(QStringLiteral("Unload"));
    close->setToolTip(QStringLiteral("Fermer (Ctrl+F4)"));
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    band->addSeparator();
    QAction* save = band->addAction(ui::standardBandImage(QStringLiteral("Enregistrer")),
                                    QStringLiteral(" Enregistrer"));
    save->setObjectName(QStringLiteral("ID_Enregistrer"));
    save->setToolTip(QStringLiteral("Enregistrer (Ctrl+S)"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    band->addSeparator();
    QAction* fold = band->addAction(QStringLiteral(" Tout replier"));
    fold->setObjectName(QStringLiteral("Replier"));
    QAction* unfold = band->addAction(QStringLiteral(" Tout déplier"));
    unfold->setObjectName(QStringLiteral("Déplier"));
    layout->addWidget(band);

    view_ = new ui::PanelView(&sheet_->panel(), ui::PanelView::ViewStyle::Record, this);
    view_->setObjectName(QStringLiteral("SmartUI2"));
    // The logo previews show the picture file their item names.
    view_->setImageProvider([](const QString& key) {
        if (!key.isEmpty() && QFileInfo(key).isFile())
            return QIcon(key);
        return ui::standardBandImage(key);
    });
    layout->addWidget(view_, 1);

    connect(close, &QAction::triggered, this, [this] {
        QApplication::processEvents();
        reject();
    });
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    connect(fold, &QAction::triggered, this, [this] { sheet_->expandGroups(false); });
    connect(unfold, &QAction::triggered, this, [this] { sheet_->expandGroups(true); });

    sheet_->load();
    ui::applySheetStyle(sheet_->panel());
    fitOnScreen(this, QSize(640, parent ? parent->height() : 760));
}

OptionsWindow::~OptionsWindow() = default;

bool OptionsWindow::save() {
    view_->closeDropDown();
    if (!sheet_->save())
        return false;
    QApplication::processEvents();
    accept();
    return true;
}

}  // namespace qm::app::windows
