#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>

// The settings. Holds no state: every property reads or writes one key of the user defaults at once.
class Preferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant tiles READ tiles WRITE setTiles)
    Q_PROPERTY(QVariant rows READ rows WRITE setRows)
    Q_PROPERTY(bool sslvalidation READ sslvalidation WRITE setSslvalidation)
    Q_PROPERTY(bool statusbar READ statusbar WRITE setStatusbar)
    Q_PROPERTY(bool firstlaunch READ firstlaunch WRITE setFirstlaunch)
    Q_PROPERTY(QVariant listenerPort READ listenerPort WRITE setListenerPort)
    Q_PROPERTY(bool autofitfont READ autofitfont WRITE setAutofitfont)
    Q_PROPERTY(QString imagetheme READ imagetheme WRITE setImagetheme)
    Q_PROPERTY(QString bartheme READ bartheme WRITE setBartheme)
    Q_PROPERTY(bool ioslanguage READ ioslanguage WRITE setIoslanguage)
    Q_PROPERTY(QString background READ background WRITE setBackground)
    Q_PROPERTY(bool gradient READ gradient WRITE setGradient)
    Q_PROPERTY(bool debug READ debug WRITE setDebug)
    Q_PROPERTY(bool disablebuttonborder READ disablebuttonborder WRITE setDisablebuttonborder)
    Q_PROPERTY(QString tilestheme READ tilestheme WRITE setTilestheme)

public:
    explicit Preferences(QObject* parent = nullptr);

    // The fifteen settings with their defaults; page sizes follow the screen at the moment of the call.
    static QVariantMap defaultValues();
    // Defaults answer for unset keys until the process ends; they are never written.
    static void registerDefaults();
    // Stores every default as the current setting, keeping "firstlaunch".
    void resetPreferences();

    // Numbers (invalid when unset). Values read back from the settings file as text come back as numbers.
    QVariant tiles() const;
    QVariant rows() const;
    QVariant listenerPort() const;
    void setTiles(const QVariant& value);
    void setRows(const QVariant& value);
    void setListenerPort(const QVariant& value);
    void setlistenerPort(const QVariant& value);

    // Texts (null when unset).
    QString imagetheme() const;
    // A stored "Default" reads as the image theme.
    QString bartheme() const;
    QString background() const;
    QString tilestheme() const;
    void setImagetheme(const QString& value);
    void setBartheme(const QString& value);
    void setBackground(const QString& value);
    void setTilestheme(const QString& value);

    // Flags (false when unset).
    bool sslvalidation() const;
    bool statusbar() const;
    bool firstlaunch() const;
    bool autofitfont() const;
    bool ioslanguage() const;
    bool gradient() const;
    bool debug() const;
    // Buttons never show border images, whatever is stored.
    bool disablebuttonborder() const { return true; }
    void setSslvalidation(bool value);
    void setStatusbar(bool value);
    void setFirstlaunch(bool value);
    void setAutofitfont(bool value);
    void setIoslanguage(bool value);
    void setGradient(bool value);
    void setDebug(bool value);
    void setDisablebuttonborder(bool value);

private:
    // Writes one default through the property's setter, as a generic key mapping would.
    void applyValue(const QString& key, const QVariant& value);
};
