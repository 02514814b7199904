// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/LiveChannel.h"

#include <algorithm>

namespace tevrix {

LiveChannel::LiveChannel(QObject* parent) : QObject(parent) {
    m_keepAlive.setInterval(15000);
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { Send(": still here\n\n"); });
    m_keepAlive.start();
}

void LiveChannel::Add(QTcpSocket* socket) {
    m_sockets.emplace_back(socket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LiveChannel::Publish(const QByteArray& json) {
    Send("data: " + json + "\n\n");
}

int LiveChannel::ListenerCount() const {
    return int(std::count_if(m_sockets.begin(), m_sockets.end(), [](const auto& socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void LiveChannel::Send(const QByteArray& bytes) {
    std::erase_if(m_sockets, [](const QPointer<QTcpSocket>& socket) {
        return !socket || socket->state() != QAbstractSocket::ConnectedState;
    });
    for (const QPointer<QTcpSocket>& socket : m_sockets) {
        socket->write(bytes);
        socket->flush();
    }
}

} // namespace tevrix
