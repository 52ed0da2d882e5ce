#include "activity/windows/seasons_hub_form.h"

#include <QVBoxLayout>

#include "activity/windows/band_title.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::activity {

void SeasonsHubSheet::onMenuRefresh() {
    form_.onMenuRefresh();
}

SeasonsHubForm::SeasonsHubForm(core::UserSettings& settings, core::Navigator& navigator,
                               WindowSession session, QWidget* parent)
    : QWidget(parent),
      page_(settings, navigator),
      session_(session),
      sheet_(*this),
      title_(new BandTitle(SeasonsHubPage::title())),
      view_(nullptr) {
    setObjectName(QStringLiteral("frmSaisons"));
    sheet_.setCaption(SeasonsHubPage::title());
    sheet_.setNavigatorId(SeasonsHubPage::kNavigatorId);
    title_->setPointSize(12);

    ui::PanelItem* heading = nullptr;
    for (const SeasonsHubEntry& e : page_.entries()) {
        if (e.isHeading()) {
            heading = panel_.add(ui::ItemType::Group, QString(), e.caption);
            heading->setExpanded(true);
            continue;
        }
        ui::PanelItem* entry = panel_.addChild(heading, ui::ItemType::ClickableHeading,
                                               QString::number(e.navigatorId), e.caption);
        entry->setBold(true);
        entry->setVisible(false);
    }
    connect(&panel_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        bool number = false;
        const int id = item->key().toInt(&number);
        if (number)
            page_.click(id);
    });

    view_ = new ui::PanelView(&panel_, ui::PanelView::ViewStyle::Record);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(view_, 1);
    load();
}

SeasonsHubForm::~SeasonsHubForm() {
    // The view reads the panel, which goes before QWidget deletes its children.
    delete view_;
}

void SeasonsHubForm::load() {
    page_.load();
    for (const SeasonsHubEntry& e : page_.entries())
        if (!e.isHeading())
            if (ui::PanelItem* item = panel_.item(QString::number(e.navigatorId)))
                item->setVisible(e.visible);
}

void SeasonsHubForm::onMenuRefresh() {
    if (session_.band)
        ui::listStandardCommands(*session_.band, false);
    if (session_.statusBar)
        session_.statusBar->showRecordCount(nullptr);
}

}  // namespace qm::activity
