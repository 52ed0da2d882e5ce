#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace qm::app::windows {

// One running program per desktop user and data place: the first listens on a local socket of
// the user's runtime folder (readable by that user only); a later start asks it to come to the
// front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `place`: what tells two installations apart (the data folder or the server address).
    explicit SingleInstance(const QString& place, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString socketPath() const { return path_; }

    // True when a running program answered: it was asked to come forward.
    bool activateRunning();
    // Listens for later starts; false when another program listens already. A socket left by a
    // program that ended without closing it is taken over.
    bool listen();
    bool isListening() const;

signals:
    void activationRequested();

private:
    void onIncoming();

    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace qm::app::windows
