#include "ui/widgets/status_bar.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace qm::ui {

namespace {

QIcon statusPicture(const QString& key) {
    QStyle* style = QApplication::style();
    if (key == QStringLiteral("Attention") || key == QStringLiteral("Exclamation")) {
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    if (key == QStringLiteral("Info") || key == QStringLiteral("Hot-Line")) {
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    if (key == QStringLiteral("Traitement"))
        return style->standardIcon(QStyle::SP_BrowserReload);
    if (key == QStringLiteral("Mail"))
        return style->standardIcon(QStyle::SP_DialogYesButton);
    return {};
}

QLabel* counterLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->hide();
    return label;
}

}  // namespace

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent),
      progressCaption_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      messageIcon_(new QLabel(this)),
      message_(new QLabel(this)),
      module_(counterLabel(this)),
      line_(counterLabel(this)),
      records_(counterLabel(this)),
      timeOut_(counterLabel(this)) {
    progress_->setRange(0, 100);
    progress_->setFixedWidth(132);
    progress_->setTextVisible(false);
    module_->setToolTip(QStringLiteral("Fenêtres ouvertes"));
    line_->setStatusTip(QStringLiteral("Position de l'enregistrement"));
    addWidget(progressCaption_);
    addWidget(progress_);
    addWidget(messageIcon_);
    addWidget(message_, 1);
    addPermanentWidget(module_);
    addPermanentWidget(line_);
    addPermanentWidget(records_);
    addPermanentWidget(timeOut_);
    connect(&model_, &StatusBarModel::changed, this, &StatusBar::render);
    // Qt shows a hovered button's help text in place of the left-hand items and brings them back
    // when it goes; the items then show as the model has them.
    connect(this, &QStatusBar::messageChanged, this, &StatusBar::render);
    render();
}

StatusBar::~StatusBar() {
    while (busyDepth_ > 0) setBusy(false);
}

void StatusBar::render() {
    const StatusItem& progress = model_.progress();
    const StatusItem& message = model_.message();

    // One text at a time on the left: a new message or progress caption of the program replaces
    // a help text still shown; otherwise the help text keeps the place until the pointer leaves.
    const QString leftText =
        progress.visible ? QLatin1Char('P') + progress.caption
                         : QLatin1Char('M') + message.image + QLatin1Char('|') + message.caption;
    if (leftText != leftText_) {
        leftText_ = leftText;
        clearMessage();
    }
    const bool helpShown = !currentMessage().isEmpty();

    progressCaption_->setText(progress.caption);
    progressCaption_->setVisible(progress.visible && !helpShown);
    progress_->setValue(progress.value);
    progress_->setVisible(progress.visible && !helpShown);

    message_->setText(message.caption);
    message_->setVisible(message.visible && !helpShown);
    const QIcon picture = statusPicture(message.image);
    messageIcon_->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(16, 16));
    messageIcon_->setVisible(message.visible && !helpShown && !picture.isNull());

    const std::pair<QLabel*, const StatusItem*> counters[] = {
        {module_, &model_.module()},
        {line_, &model_.line()},
        {records_, &model_.records()},
        {timeOut_, &model_.idleCountdown()},
    };
    for (const auto& [label, item] : counters) {
        label->setText(item->caption);
        label->setVisible(item->visible);
    }
}

void StatusBar::showProgress(int value, const QString& caption) {
    model_.showProgress(value, caption);
    QCoreApplication::processEvents();
}

void StatusBar::showStatusMessage(const QString& text) {
    showStatusMessage(text, QString());
}

void StatusBar::showStatusMessage(const QString& text, const QString& image) {
    model_.showStatusMessage(text, image);
    QCoreApplication::processEvents();
}

void StatusBar::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

}  // namespace qm::ui
