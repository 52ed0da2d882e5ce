#pragma once

#include <QWidget>

namespace qm::activity {

// The title band over a list or a sheet: the caption in white bold on the band picture.
class BandTitle : public QWidget {
    Q_OBJECT

public:
    explicit BandTitle(const QString& caption = {}, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Point size of the caption (the page titles are larger).
    void setPointSize(int points);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace qm::activity
