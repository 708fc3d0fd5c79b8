#pragma once

#include "skins/ISkinDisplay.h"

#include <optional>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

// Draws the program's windows with a skin: the skin's palette and style sheet are given to
// every top-level window (children inherit them) except the exempt ones: windows marked with
// the exempt property or of an exempt class (the desklet, the tray popup) and everything
// inside them. A skinned
// window's exempt children (marked, and web views) keep the platform palette. Windows that
// appear later are skinned as they are shown; hidden windows right after a switch has
// repainted what is on screen. Off restores each window's own palette and style
// sheet exactly as they were.
class SkinEngine : public QObject, public ISkinDisplay
{
    Q_OBJECT

public:
    // The dynamic property that keeps a widget (and, for a window, all of it) out of skinning.
    static constexpr const char* ExemptProperty = "nimboraSkinExempt";
    static void SetExempt(QWidget* widget);
    static bool IsExempt(const QWidget* widget);

    explicit SkinEngine(QObject* parent = nullptr);
    ~SkinEngine() override;

    // The palette of a skin: built from its Button and Window colours, then every role it names.
    static QPalette PaletteFor(const SkinDescription& skin);
    // Empty when Qt accepts the style sheet, else why not.
    static QString CheckStyleSheet(const QString& sheet);

    // ISkinDisplay
    bool loadSkin(const SkinDescription& skin, QString* error) override;
    void setSkinning(bool on) override;
    bool skinning() const override { return m_on; }
    QString skinName() const override { return m_name; }

    // Windows of these classes (and everything inside them) are never skinned.
    void setExemptWindowClasses(const QList<QByteArray>& classNames) { m_exemptClasses = classNames; }

    const QPalette& skinPalette() const { return m_palette; }
    const QPalette& platformPalette() const { return m_platformPalette; }

Q_SIGNALS:
    // A skin was loaded or skinning came on: the name to show.
    void skinChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Original
    {
        bool ownPalette = false;
        QPalette palette;
        QString styleSheet;
    };
    bool skinsApply() const { return m_on && !m_name.isEmpty(); }
    void applyToAll();
    void restoreAll();
    void setLinkColours(bool skin);
    void skinWindow(QWidget* window);
    void restoreWidget(QWidget* widget);
    void keepPlatformLook(QWidget* child);
    void remember(QWidget* widget);
    bool windowIsExempt(const QWidget* window) const;

    QPalette m_platformPalette;
    std::optional<QPalette> m_applicationPalette; // while the skin's link colours are in it
    QPalette m_palette;
    QString m_styleSheet;
    QString m_name;
    bool m_on = false;
    quint64 m_generation = 0; // bumped at each change; a window skinned at an older one is redone
    QHash<QWidget*, Original> m_originals;
    QHash<QWidget*, quint64> m_skinnedAt;
    QList<QByteArray> m_exemptClasses;
};
