#include "ui/model/frame/status_bar_model.h"

namespace qm::ui {

namespace {

// Numbers as the bar always wrote them: a leading space when not negative.
QString signedNumber(int n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

const QString kReady = QString::fromUtf8(" Prêt");

}  // namespace

StatusBarModel::StatusBarModel(QObject* parent) : QObject(parent) {
    progress_.image = QStringLiteral("Progress");
    message_.caption = kReady;
    message_.visible = true;
}

void StatusBarModel::showProgress(int percent, const QString& text) {
    progress_.value = qBound(0, percent, 100);
    if (!text.isEmpty()) {
        progress_.caption = QLatin1Char(' ') + text + QLatin1Char(' ');
        progress_.visible = true;
        message_.visible = false;
    }
    emit changed();
}

void StatusBarModel::showStatusMessage(const QString& text, const QString& image) {
    if (text.isEmpty()) {
        message_.caption = kReady;
        message_.image.clear();
    } else {
        message_.caption = QLatin1Char(' ') + text;
        message_.image = image;
    }
    message_.visible = true;
    progress_.visible = false;
    emit changed();
}

void StatusBarModel::countOpenModule(bool opened) {
    openModules_ += opened ? 1 : -1;
    module_.visible = openModules_ != 0;
    module_.caption = module_.visible
                          ? QLatin1Char(' ') + QString::number(openModules_) + QLatin1Char(' ')
                          : QString();
    emit changed();
}

QString StatusBarModel::lineText(int currentRow, int rows) {
    if (rows <= 1)
        return {};
    const int row = currentRow == 0 ? 1 : currentRow;
    return QStringLiteral(" Ligne ") + signedNumber(row) + QStringLiteral(" sur") +
           signedNumber(rows - 1) + QLatin1Char(' ');
}

QString StatusBarModel::recordText(int records) {
    if (records == 0)
        return {};
    QString text = signedNumber(records) + QStringLiteral(" enregistrement");
    if (records > 1)
        text += QLatin1Char('s');
    return text + QLatin1Char(' ');
}

void StatusBarModel::showRecordCount(const ListCounts* counts) {
    line_.caption = counts ? lineText(counts->currentRow, counts->rows) : QString();
    records_.caption = counts ? recordText(counts->records) : QString();
    line_.visible = !line_.caption.isEmpty();
    records_.visible = !records_.caption.isEmpty();
    emit changed();
}

void StatusBarModel::setIdleCountdown(const QString& text) {
    timeOut_.caption = text;
    timeOut_.visible = !text.isEmpty();
    emit changed();
}

}  // namespace qm::ui
