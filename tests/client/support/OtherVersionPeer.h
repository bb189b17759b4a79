/*
 * Listens on a local port and replies to a request with a protocol version error, so a client's
 * handling of a version mismatch can be tried without a second server.
 */
#pragma once

#include "MessageConnection.h"
#include "MessageListener.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

// A peer on 127.0.0.1 that answers every request the way a server of another version does,
// then closes the connection.
class OtherVersionPeer : public MessageListener
{
public:
    OtherVersionPeer()
    {
        // Port 0 lets the system pick a free port, so peers do not collide.
        open(0, QHostAddress::LocalHost);
        connect(this, &MessageListener::accepted, this, [](MessageConnection* connection) {
            // The connection is the context object, so the handler goes away with it.
            connect(connection, &MessageConnection::receivedRequest, connection,
                    [connection](const ReceivedRequest& request) {
                        const QByteArray body = PropertyListCoder::serializeToXMLData(
                                                    makeErrorReply(kZDProtocolVersionError))
                                                    .value();
                        // The reply carries the request's number, which ties it to the request it
                        // answers.
                        connection->respond(request.number, body,
                                            QStringLiteral("application/xml"));
                        connection->close();
                    });
        });
    }
};
