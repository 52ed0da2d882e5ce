#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {
class PanelView;
}

namespace qm::accounting {

// A link of an accounting menu page: its key, caption and description line, and the navigator
// id it opens (0: the page's own action).
struct MenuLink {
    QString key;
    QString caption;
    QString description;
    int opens = 0;
};

// The menu pages: 7000 "Fichiers comptables", 7100 "Saisies comptables", 7209 "Traitements
// comptables", 7400 "Editions comptables", 7500 "Utilitaires".
QList<int> accountingMenuPageIds();
QString accountingMenuTitle(int pageId);
// The links of a page. The guided entries leave the entries page on the cash basis; the
// compaction is offered only where the shell can compact the data files; the restore never.
QList<MenuLink> accountingMenuLinks(int pageId, bool cashBasis, bool canCompact);

class AccountingMenuPage : public ui::SheetBase {
    Q_OBJECT

public:
    // `compact`: the shell's compaction of the data files; empty where there is none.
    AccountingMenuPage(int pageId, bool cashBasis, core::Services services,
                       activity::WindowSession session, std::function<void()> compact,
                       QWidget* parent);

    QWidget* widget() const { return widget_; }
    ui::Panel& panel() { return panel_; }
    ui::PanelView* view() const { return view_; }
    void onMenuRefresh() override;
    // A click on an item: the link's window, or the compaction after its question.
    void click(const QString& key);

private:
    int pageId_;
    core::Services services_;
    activity::WindowSession session_;
    std::function<void()> compact_;
    QList<MenuLink> links_;
    QWidget* widget_ = nullptr;
    ui::Panel panel_;
    ui::PanelView* view_ = nullptr;
};

}  // namespace qm::accounting
