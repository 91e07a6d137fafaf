#pragma once

#include "platform/method_channel.h"

#include <QStringList>

// The desktop's native side of the share channel: keeps the texts shared into the app (links
// given on the command line, handed over by a second start, dropped onto the window) until the
// app fetches them with "consume", and tells the app of each arrival with "shared".
class SharedTexts {
public:
    // `channel` is the native end of "quillmoor/share"; its handler stays installed until
    // this object goes.
    explicit SharedTexts(MethodChannel channel);
    ~SharedTexts();
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    // Keeps `texts` after those still pending, then calls "shared", whatever its outcome.
    void arrive(const QStringList &texts);

private:
    // "consume" hands every pending text over once (null when none is pending); any other
    // method is answered with null.
    QCoro::Task<QVariant> answer(QString method);

    MethodChannel m_channel;
    QStringList m_pending;
};
