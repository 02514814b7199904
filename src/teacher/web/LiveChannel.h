// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <vector>

namespace tevrix {

// The pages listening for changed runs, as server-sent events: each message
// is one event whose data is one line of JSON. A comment line every 15 s
// keeps idle connections open through proxies and finds dead ones.
class LiveChannel : public QObject {
    Q_OBJECT
public:
    explicit LiveChannel(QObject* parent = nullptr);
    // Takes a socket whose response headers have been written.
    void Add(QTcpSocket* socket);
    void Publish(const QByteArray& json);
    int ListenerCount() const;

private:
    void Send(const QByteArray& bytes);

    std::vector<QPointer<QTcpSocket>> m_sockets;
    QTimer m_keepAlive;
};

} // namespace tevrix
