#include "service/http_responder.h"

#include "service/http_connection.h"

HttpResponder::HttpResponder(HttpConnection *connection, quint64 request)
    : m_connection(connection), m_request(request)
{
}

bool HttpResponder::isWaiting() const
{
    return m_connection && m_connection->isAnswering(m_request);
}

void HttpResponder::respond(const HttpResponse &response)
{
    if (m_connection)
        m_connection->respond(m_request, response);
}
