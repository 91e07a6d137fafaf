import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillmoor

// The Sunday reminder, titles and pictures, picture in picture on minimising, the language,
// what the app is, and its pages.
ScreenPage {
    id: screen
    objectName: "settingsScreen"
    readonly property SettingsState settings: App.settingsState(screen)
    readonly property var t: App.strings.texts

    BackLink { label: t.home }
    Label { text: t.settings; font.pixelSize: Theme.titleText; font.weight: 800 }

    AppCard {
        contentItem: RowLayout {
            spacing: Theme.spacing
            Icon { iconName: "lock"; color: Theme.premium }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label { text: t.premium; font.weight: Font.Bold }
                Label { text: t.premiumLaunch; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
            }
        }
    }
    SwitchCard {
        iconName: "notifications_active"
        title: t.weeklySetting
        subtitle: t.weeklySettingSub
        value: App.weekly.value
        switchName: "weeklySwitch"
        onToggled: wanted => screen.settings.setWeekly(wanted)
    }
    SwitchCard {
        iconName: "image"
        title: t.detailsSetting
        subtitle: t.detailsSettingSub
        value: App.details.enabled
        switchName: "detailsSwitch"
        onToggled: wanted => screen.settings.setShowDetails(wanted)
    }
    SwitchCard {
        // Only where a minimised window can be brought back (X11).
        visible: App.pip.autoOffered
        iconName: "picture_in_picture_alt"
        title: t.autoPipSetting
        value: App.pip.autoOnMinimise
        switchName: "autoPipSwitch"
        onToggled: wanted => App.pip.autoOnMinimise = wanted
    }
    AppCard {
        contentItem: RowLayout {
            spacing: Theme.spacing
            Icon { iconName: "language" }
            Label { text: t.language; font.weight: Font.Bold; Layout.fillWidth: true }
            Row {
                Repeater {
                    model: [{ label: "FR", code: "fr" }, { label: "EN", code: "en" }]
                    Button {
                        objectName: "lang_" + modelData.code
                        text: modelData.label
                        checkable: true
                        checked: App.lang.value === modelData.code
                        highlighted: checked
                        onClicked: {
                            checked = Qt.binding(() => App.lang.value === modelData.code)
                            screen.settings.setLang(modelData.code)
                        }
                    }
                }
            }
        }
    }
    AppCard {
        contentItem: ColumnLayout {
            spacing: 6
            Label { text: t.aboutTitle; font.weight: Font.Bold }
            Label { text: t.about; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
        }
    }
    AppCard {
        padding: 4
        contentItem: ColumnLayout {
            spacing: 0
            Repeater {
                model: [{ key: "website", path: "" }, { key: "privacy", path: "/privacy" }, { key: "terms", path: "/terms" }]
                ItemDelegate {
                    objectName: "page_" + modelData.key
                    Layout.fillWidth: true
                    text: t[modelData.key]
                    font.capitalization: Font.MixedCase
                    onClicked: screen.settings.openPage(modelData.path)
                    Icon { anchors.right: parent.right; anchors.rightMargin: Theme.spacing; anchors.verticalCenter: parent.verticalCenter; iconName: "open_in_new"; color: Theme.muted; size: 18 }
                }
            }
        }
    }
    AppCard {
        padding: 4
        contentItem: ItemDelegate {
            objectName: "showShortcuts"
            text: t.scHelp
            font.capitalization: Font.MixedCase
            onClicked: App.shortcuts.trigger(Shortcuts.Help)
            Label {
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: App.shortcuts.keys(Shortcuts.Help)
                color: Theme.muted
            }
        }
    }
    Label {
        objectName: "versionLine"
        text: screen.settings.versionLine
        color: Theme.muted
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
    }
    Label {
        objectName: "engineLine"
        text: screen.settings.engineLine
        color: Theme.muted
        font.pixelSize: Theme.smallText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
