#pragma once

#include <QStringList>

// `count` distinct YouTube links (https://youtu.be/queued0abc, ...), to fill a queue.
QStringList queuedLinks(int count);
