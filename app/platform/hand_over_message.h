#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// What a later start of the program hands to the running instance: its command line (program
// name first) as a JSON array of texts, UTF-8, after its length as a 32-bit big-endian number.
// The running instance reads it in pieces as they arrive, never past its end, and answers
// with the acknowledgement once it is complete; the sender writes the receipt once it has
// read that, and only then does the instance take the command line. A sender that gives up
// waiting first (and says it failed) writes none, so its command line is never taken.
//
// A sender that writes the receipt says so by ending the JSON with a line feed, which JSON
// (and an instance older than the receipt) reads as white space. Older senders end it without
// one and close the connection once they have read the acknowledgement: that close is their
// receipt.
class HandOverMessage {
public:
    static constexpr qsizetype headerSize = 4;
    static constexpr QByteArrayView acknowledgement{"ok"};
    static constexpr QByteArrayView receipt{"."};
    // Linux gives a program at most 6 MiB of arguments, and JSON writes a byte in six at the
    // most (\u0001): any command line fits.
    static constexpr qsizetype maxLength = 64 * 1024 * 1024;

    enum class State { reading, complete, invalid };

    static QByteArray encode(const QStringList &texts);

    // How many more bytes the message needs: none once it is complete or invalid.
    qsizetype wanted() const;
    // Takes what the message needs of `bytes`, and says how much that was. A length beyond
    // maxLength, or a body that is not a JSON array of texts, makes the message invalid.
    qsizetype read(QByteArrayView bytes);

    State state() const { return m_state; }
    // The texts of a complete message.
    QStringList texts() const { return m_texts; }
    // Whether the sender of a complete message writes the receipt.
    bool sendsReceipt() const { return m_sendsReceipt; }

private:
    QByteArray m_received;
    qsizetype m_length = -1;  // of the body, once the header is in
    State m_state = State::reading;
    QStringList m_texts;
    bool m_sendsReceipt = false;
};
