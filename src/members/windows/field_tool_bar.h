#pragma once

#include <QHash>
#include <QLineEdit>
#include <QString>
#include <QToolBar>

namespace qm::ui {
class BandActions;
class Panel;
class PanelItem;
}  // namespace qm::ui

namespace qm::members {

// A bar of the register drawn as a tool bar: one action per item of its panel, with the typed
// items (the period start, the search value) drawn as fields in their place.
class FieldToolBar : public QToolBar {
    Q_OBJECT

public:
    FieldToolBar(ui::Panel* panel, QWidget* parent = nullptr);
    // The item of that key is drawn by the widget (which the bar takes).
    void setItemWidget(const QString& key, QWidget* widget);
    ui::BandActions* bandActions() const { return actions_; }

private:
    void addBandActions();

    ui::Panel* panel_;
    ui::BandActions* actions_;
    QHash<QString, QWidget*> widgets_;
};

// A field bound to a panel item: it shows the item's value, every key typed is the user's value
// (`textTyped` and, with `live`, the value itself), and Enter or leaving the field commits it.
class ItemField : public QLineEdit {
    Q_OBJECT

public:
    ItemField(ui::Panel& panel, const QString& key, bool live, QWidget* parent = nullptr);
    ui::PanelItem* item() const;

signals:
    void committed();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commit();

    ui::Panel& panel_;
    QString key_;
    bool live_;
};

}  // namespace qm::members
