#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace qm::app::windows {

// One running program per desktop user and data place: the first listens on a local socket of
// the user's runtime folder; a later start asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `place`: what tells two installations apart (the data folder or the server address).
    explicit SingleInstance(const QString& place, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString socketPath() const { return path_; }

    // True when a running program answered: it was asked to come forward.
    bool activateRunning();
    // Listens for later starts; false when another program listens already.
    bool listen();
    bool isListening() const { return fd_ >= 0; }

signals:
    void activationRequested();

private:
    void onIncoming();

    QString path_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qm::app::windows
