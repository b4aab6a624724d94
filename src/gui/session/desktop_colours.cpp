/*
 * Decides at start whether the program is drawn in dark colours, and if so installs a dark
 * palette. DesktopPrefersDark asks the desktop portal over the session D-Bus. It falls back to
 * GTK_THEME only when the portal gives no usable number. UseDesktopColours combines that answer
 * with IsDarkPalette, so a palette the platform already made dark is left alone, and otherwise
 * installs Fusion and DarkPalette.
 */
#include "session/desktop_colours.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QStyleFactory>
#include <optional>

namespace mirubo {
namespace {

// How long the start waits for the portal's answer at most: a desktop without one answers at once.
constexpr int kPortalTimeoutMs = 300;

// The portal's color-scheme: 0 no preference, 1 dark, 2 light; nothing when there is no portal.
std::optional<uint> PortalColourScheme() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus there is no portal, and the caller falls back to GTK_THEME.
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
      "org.freedesktop.portal.Settings", "Read");
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // Blocks for at most kPortalTimeoutMs. An error reply and a timeout both come back as a
  // non-reply message and give nothing.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return std::nullopt;
  }
  // The value comes wrapped in a variant, sometimes twice.
  QVariant value = reply.arguments().front();
  while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  bool ok = false;
  // A value that does not convert to a number counts as no portal, not as light.
  const uint scheme = value.toUInt(&ok);
  return ok ? std::optional<uint>(scheme) : std::nullopt;
}

}  // namespace

bool DesktopPrefersDark() {
  // Any portal answer decides alone: 0 or 2 gives light even when GTK_THEME names a dark variant.
  if (const std::optional<uint> scheme = PortalColourScheme()) return *scheme == 1;
  return qEnvironmentVariable("GTK_THEME").endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive);
}

bool IsDarkPalette(const QPalette& palette) {
  // DarkPalette itself passes this test: its window lightness of 53 is below its text's 230. Equal
  // lightness counts as light.
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QPalette DarkPalette() {
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(128, 128, 128);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(60, 60, 60));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(255, 110, 110));
  p.setColor(QPalette::Light, QColor(90, 90, 90));
  p.setColor(QPalette::Midlight, QColor(75, 75, 75));
  p.setColor(QPalette::Mid, QColor(45, 45, 45));
  p.setColor(QPalette::Dark, QColor(30, 30, 30));
  p.setColor(QPalette::Shadow, QColor(10, 10, 10));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(110, 170, 255));
  p.setColor(QPalette::LinkVisited, QColor(190, 140, 255));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, disabled);
  }
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
  return p;
}

void UseDesktopColours() {
  if (!DesktopPrefersDark() || IsDarkPalette(QApplication::palette())) return;
  // Fusion draws every control from the palette, so the dark one reaches them all.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Set after the style, because setStyle resets the application palette to the style's standard
  // one.
  QApplication::setPalette(DarkPalette());
}

}  // namespace mirubo
