<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>TMainForm</name>
    <message>
        <source>Phone explorer (tm)</source>
        <translation>Telefon-Explorer (tm)</translation>
    </message>
    <message>
        <source>No active section selected.</source>
        <translation>Kein Bereich ausgewählt.</translation>
    </message>
    <message>
        <source>Kestar Software on the web</source>
        <translation>Kestar Software im Web</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Verbindungsstatus</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>My smartphones</source>
        <translation>Meine Smartphones</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Paths </source>
        <translation>Pfade </translation>
    </message>
    <message>
        <source>Add folder ...</source>
        <translation>Ordner hinzufügen ...</translation>
    </message>
    <message>
        <source>To quick list</source>
        <translation>In Schnellliste</translation>
    </message>
    <message>
        <source>From quick list</source>
        <translation>Aus Schnellliste</translation>
    </message>
    <message>
        <source>Make &quot;Work directory&quot;</source>
        <translation>Zum &quot;Arbeitsordner&quot; machen</translation>
    </message>
    <message>
        <source>Remove ...</source>
        <translation>Entfernen ...</translation>
    </message>
    <message>
        <source>Phone access</source>
        <translation>Telefonzugang</translation>
    </message>
    <message>
        <source>Set password...</source>
        <translation>Kennwort festlegen...</translation>
    </message>
    <message>
        <source>Change password...</source>
        <translation>Kennwort ändern...</translation>
    </message>
    <message>
        <source>Remove password...</source>
        <translation>Kennwort entfernen...</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Read all data...</source>
        <translation>Alle Daten lesen...</translation>
    </message>
    <message>
        <source>Check phone data with Antivirus...</source>
        <translation>Telefondaten mit Virenschutz prüfen...</translation>
    </message>
    <message>
        <source>&amp;Backup all data...</source>
        <translation>Alle Daten &amp;sichern...</translation>
    </message>
    <message>
        <source>&amp;Restore all data...</source>
        <translation>Alle Daten &amp;wiederherstellen...</translation>
    </message>
    <message>
        <source>Remove phone...</source>
        <translation>Telefon entfernen...</translation>
    </message>
    <message>
        <source>Copy to folder</source>
        <translation>In Ordner kopieren</translation>
    </message>
    <message>
        <source>Load phone ...</source>
        <translation>Telefon laden ...</translation>
    </message>
    <message>
        <source>Save phone ...</source>
        <translation>Telefon speichern ...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Phonebook</source>
        <translation>&amp;Telefonbuch</translation>
    </message>
    <message>
        <source>Read from phone</source>
        <translation>Vom Telefon lesen</translation>
    </message>
    <message>
        <source>Write to phone</source>
        <translation>Auf Telefon schreiben</translation>
    </message>
    <message>
        <source>&amp;Add contact</source>
        <translation>Kontakt &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete selected contacts</source>
        <translation>Ausgewählte Kontakte &amp;löschen</translation>
    </message>
    <message>
        <source>Delete all contacts</source>
        <translation>Alle Kontakte löschen</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>Aus Datei &amp;laden...</translation>
    </message>
    <message>
        <source>&amp;Save to file...</source>
        <translation>In Datei &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>&amp;CSV file</source>
        <translation>&amp;CSV-Datei</translation>
    </message>
    <message>
        <source>vCard file(s)...</source>
        <translation>vCard-Datei(en)...</translation>
    </message>
    <message>
        <source>&amp;Calendar</source>
        <translation>&amp;Kalender</translation>
    </message>
    <message>
        <source>Add Event</source>
        <translation>Termin hinzufügen</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>Appointment</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>All Day Event</source>
        <translation>Ganztägiges Ereignis</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Delete selected Events</source>
        <translation>Ausgewählte Termine löschen</translation>
    </message>
    <message>
        <source>Delete all Events</source>
        <translation>Alle Termine löschen</translation>
    </message>
    <message>
        <source>Find ...</source>
        <translation>Suchen ...</translation>
    </message>
    <message>
        <source>Load from file ...</source>
        <translation>Aus Datei laden ...</translation>
    </message>
    <message>
        <source>Save to file ...</source>
        <translation>In Datei speichern ...</translation>
    </message>
    <message>
        <source>&amp;SMS</source>
        <translation>&amp;SMS</translation>
    </message>
    <message>
        <source>Send SMS...</source>
        <translation>SMS senden...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Schriftart...</translation>
    </message>
    <message>
        <source>Check for update...</source>
        <translation>Nach Aktualisierung suchen...</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Download additional languages...</source>
        <translation>Weitere Sprachen herunterladen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Kestar Software on the web</source>
        <translation>&amp;Kestar Software im Web</translation>
    </message>
    <message>
        <source>On-line support forum</source>
        <translation>Online-Supportforum</translation>
    </message>
    <message>
        <source>Contact support...</source>
        <translation>Support kontaktieren...</translation>
    </message>
    <message>
        <source>Tip of the day ...</source>
        <translation>Tipp des Tages ...</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>About Zandrel II</source>
        <translation>Über Zandrel II</translation>
    </message>
    <message>
        <source>for Symbian OS smartphones</source>
        <translation>für Symbian-OS-Smartphones</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>SW:</source>
        <translation>SW:</translation>
    </message>
    <message>
        <source>Phones:</source>
        <translation>Telefone:</translation>
    </message>
    <message>
        <source>Connected:</source>
        <translation>Verbunden:</translation>
    </message>
    <message>
        <source>There were unsaved changes. Do you want to quit the program without saving?</source>
        <translation>Es gibt ungespeicherte Änderungen. Möchten Sie das Programm ohne Speichern beenden?</translation>
    </message>
    <message>
        <source>Saving all the program data. Please wait...</source>
        <translation>Alle Programmdaten werden gespeichert. Bitte warten...</translation>
    </message>
    <message>
        <source>Switching language to:</source>
        <translation>Sprache wechseln zu:</translation>
    </message>
    <message>
        <source>Some phone data could not be saved.</source>
        <translation>Einige Telefondaten konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>TextUtils</name>
    <message>
        <source> for Symbian OS smartphones</source>
        <translation> für Symbian-OS-Smartphones</translation>
    </message>
</context>
<context>
    <name>TSplashForm</name>
    <message>
        <source>for Symbian OS smartphones</source>
        <translation>für Symbian-OS-Smartphones</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Switching language to:</source>
        <translation>Sprache wechseln zu:</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Obsolete version</source>
        <translation>Veraltete Version</translation>
    </message>
    <message>
        <source>This version of Zandrel is obsolete. Press &quot;Ok&quot; to check for the new version at Kestar Software web site.</source>
        <translation>Diese Version von Zandrel ist veraltet. Klicken Sie auf &quot;OK&quot;, um auf der Website von Kestar Software nach der neuen Version zu suchen.</translation>
    </message>
    <message>
        <source>Don't show this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TWaitForm2</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
</context>
</TS>
