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

    BackLink {}
    //: The settings screen's title, and the name of its button in the top bar
    //% "Settings"
    Label { text: qsTrId("settings"); font.pixelSize: Theme.titleText; font.weight: 800 }

    AppCard {
        contentItem: RowLayout {
            spacing: Theme.spacing
            Icon { iconName: "lock"; color: Theme.premium }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                //: The title of the settings' card about the paid tier
                //% "Premium"
                Label { text: qsTrId("premium"); font.weight: Font.Bold }
                //: In the settings, under "Premium"
                //% "Multi-link queue included free during launch."
                Label { text: qsTrId("premiumLaunch"); color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
            }
        }
    }
    SwitchCard {
        iconName: "notifications_active"
        //: A switch in the settings: a desktop notification every Sunday evening
        //% "Sunday reminder"
        title: qsTrId("weeklySetting")
        //: Under the "Sunday reminder" switch
        //% "A small reminder to share your links to Quillmoor"
        subtitle: qsTrId("weeklySettingSub")
        value: App.weekly.value
        switchName: "weeklySwitch"
        onToggled: wanted => screen.settings.setWeekly(wanted)
    }
    SwitchCard {
        iconName: "image"
        //: A switch in the settings: the queue and the history show each video's title and
        //: picture
        //% "Show titles and pictures"
        title: qsTrId("detailsSetting")
        //: Under the "Show titles and pictures" switch
        //% "Quillmoor then asks YouTube and TikTok for the title and picture of each video you add."
        subtitle: qsTrId("detailsSettingSub")
        value: App.details.enabled
        switchName: "detailsSwitch"
        onToggled: wanted => screen.settings.setShowDetails(wanted)
    }
    SwitchCard {
        // Only where a minimised window can be brought back (X11).
        visible: App.pip.autoOffered
        iconName: "picture_in_picture_alt"
        //: A switch in the settings: a video goes on in a small window of its own when the main
        //: window is minimised
        //% "Keep playing in a small window when minimised"
        title: qsTrId("autoPipSetting")
        value: App.pip.autoOnMinimise
        switchName: "autoPipSwitch"
        onToggled: wanted => App.pip.autoOnMinimise = wanted
    }
    AppCard {
        contentItem: RowLayout {
            spacing: Theme.spacing
            Icon { iconName: "language" }
            //: The settings' card that chooses the language
            //% "Language"
            Label { text: qsTrId("language"); font.weight: Font.Bold; Layout.fillWidth: true }
            // One segment for each language with its texts, labelled by its code ("FR", "EN",
            // "DE"), exactly one of them chosen: the language shown.
            Row {
                objectName: "languageSelector"
                Repeater {
                    model: screen.settings.languages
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
            //: The title of the settings' card about the app
            //% "About & privacy"
            Label { text: qsTrId("aboutTitle"); font.weight: Font.Bold }
            //: In the settings, under "About & privacy"
            //% "Quillmoor downloads nothing and bypasses no protection: it plays each platform's official player."
            Label { text: qsTrId("about"); color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.WordWrap }
        }
    }
    AppCard {
        padding: 4
        contentItem: ColumnLayout {
            spacing: 0
            Repeater {
                // The product's pages, opened in the browser.
                model: [
                    //% "Website"
                    { key: "website", label: qsTrId("website"), path: "" },
                    //: The product's page about privacy
                    //% "Privacy"
                    { key: "privacy", label: qsTrId("privacy"), path: "/privacy" },
                    //: The product's page of its terms of use
                    //% "Terms"
                    { key: "terms", label: qsTrId("terms"), path: "/terms" }
                ]
                ItemDelegate {
                    objectName: "page_" + modelData.key
                    Layout.fillWidth: true
                    text: modelData.label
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
            //: The title of the sheet that lists the keyboard shortcuts, and of the settings' row
            //: that opens it
            //% "Keyboard shortcuts"
            text: qsTrId("scHelp")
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
