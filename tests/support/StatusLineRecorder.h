#pragma once

#include "base/StatusLine.h"

#include <QStringList>

// Records every status line text while it lives (installed in place of the current sink, which
// comes back afterwards).
class StatusLineRecorder : public IStatusLine
{
public:
    StatusLineRecorder();
    ~StatusLineRecorder() override;
    void setStatusText(const QString& text) override { m_texts.append(text); }

    const QStringList& texts() const { return m_texts; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    void clear() { m_texts.clear(); }

private:
    IStatusLine* m_previous;
    QStringList m_texts;
};
