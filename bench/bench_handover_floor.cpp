// The floor of a later start's hand-over (bench_handover): a bare Qt program on Core and
// Network that connects to the local socket named on its command line and exits.
#include <QCoreApplication>
#include <QLocalSocket>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    QLocalSocket socket;
    socket.connectToServer(QCoreApplication::arguments().value(1));
    return socket.waitForConnected(5000) ? 0 : 1;
}
