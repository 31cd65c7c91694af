<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Dialogs</name>
    <message>
        <source>Dialog Frame</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Input IP Address</source>
        <translation>IP-Adresse eingeben</translation>
    </message>
    <message>
        <source>Input Subnet Mask</source>
        <translation>Subnetzmaske eingeben</translation>
    </message>
    <message>
        <source>Input Gateway IP</source>
        <translation>Gateway-IP eingeben</translation>
    </message>
    <message>
        <source>About Lanorix</source>
        <translation>Info über Lanorix</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>Kennwort eingeben</translation>
    </message>
    <message>
        <source>Input MAC</source>
        <translation>MAC-Adresse eingeben</translation>
    </message>
    <message>
        <source>Assign Addresses</source>
        <translation>Adressen zuweisen</translation>
    </message>
    <message>
        <source>&amp;First address:</source>
        <translation>&amp;Erste Adresse:</translation>
    </message>
    <message>
        <source>Subnet &amp;mask:</source>
        <translation>Subnetz&amp;maske:</translation>
    </message>
    <message>
        <source>&amp;Gateway:</source>
        <translation>&amp;Gateway:</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Assign</source>
        <translation>&amp;Zuweisen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <source>sorted ascending</source>
        <translation>aufsteigend sortiert</translation>
    </message>
    <message>
        <source>sorted descending</source>
        <translation>absteigend sortiert</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Export List...</source>
        <translation>Liste &amp;exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Tool Bar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>S&amp;tatusleiste</translation>
    </message>
    <message>
        <source>&amp;Auto Arrange</source>
        <translation>&amp;Automatisch anordnen</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>A&amp;ktualisieren</translation>
    </message>
    <message>
        <source>Keep &amp;Watching</source>
        <translation>&amp;Weiter beobachten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Lanorix...</source>
        <translation>&amp;Info über Lanorix...</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation>IP ändern</translation>
    </message>
    <message>
        <source>Modify MAC</source>
        <translation>MAC ändern</translation>
    </message>
    <message>
        <source>Web Browser</source>
        <translation>Webbrowser</translation>
    </message>
    <message>
        <source>Soft Reset</source>
        <translation>Soft-Reset</translation>
    </message>
    <message>
        <source>Update Firmware </source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Gerät</translation>
    </message>
    <message>
        <source>Modify &amp;IP</source>
        <translation>&amp;IP ändern</translation>
    </message>
    <message>
        <source>Modify &amp;MAC</source>
        <translation>&amp;MAC ändern</translation>
    </message>
    <message>
        <source>&amp;Web Browser</source>
        <translation>&amp;Webbrowser</translation>
    </message>
    <message>
        <source>Soft &amp;Reset</source>
        <translation>Soft-&amp;Reset</translation>
    </message>
    <message>
        <source>&amp;Update Firmware</source>
        <translation>&amp;Firmware aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Assign Addresses...</source>
        <translation>&amp;Adressen zuweisen...</translation>
    </message>
    <message>
        <source>Assig&amp;n Addresses...</source>
        <translation>Adressen &amp;zuweisen...</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>: on</source>
        <translation>: ein</translation>
    </message>
    <message>
        <source>: off</source>
        <translation>: aus</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE 初始化失敗。請確認 OLE 程式庫的版本是否正確。</source>
        <translation>OLE konnte nicht initialisiert werden. Prüfen Sie, ob die OLE-Bibliotheken die richtige Version haben.</translation>
    </message>
    <message>
        <source>Windows 通訊端安裝失敗。</source>
        <translation>Die Windows-Sockets konnten nicht eingerichtet werden.</translation>
    </message>
    <message>
        <source>Search all device again。
Refresh</source>
        <translation>Alle Geräte erneut suchen
Aktualisieren</translation>
    </message>
    <message>
        <source>Modify IP which selects device。
Modify IP</source>
        <translation>IP-Einstellungen der ausgewählten Geräte ändern
IP ändern</translation>
    </message>
    <message>
        <source>Modify MAC which selects device。
Modify MAC</source>
        <translation>MAC-Adresse des ausgewählten Geräts ändern
MAC ändern</translation>
    </message>
    <message>
        <source>Open web which selects device。
Web Browser</source>
        <translation>Webseite des ausgewählten Geräts öffnen
Webbrowser</translation>
    </message>
    <message>
        <source>Soft Reset which selects device。
Soft Reset</source>
        <translation>Ausgewählte Geräte neu starten (Soft-Reset)
Soft-Reset</translation>
    </message>
    <message>
        <source>Update Firmware which selects device。
Update Firmware</source>
        <translation>Ausgewählte Geräte in den Firmware-Aktualisierungsmodus versetzen
Firmware aktualisieren</translation>
    </message>
    <message>
        <source>Save the device list as a CSV or JSON file。
Export List</source>
        <translation>Geräteliste als CSV- oder JSON-Datei speichern
Liste exportieren</translation>
    </message>
    <message>
        <source>Give the selected devices addresses from a range, checked and undoable。
Assign Addresses</source>
        <translation>Den ausgewählten Geräten Adressen aus einem Bereich zuweisen, geprüft und widerrufbar
Adressen zuweisen</translation>
    </message>
    <message>
        <source>Search all device again every 10 seconds, keep the list and mark new and quiet devices
Keep Watching</source>
        <translation>Alle 10 Sekunden erneut suchen, die Liste behalten und neue und stille Geräte markieren
Weiter beobachten</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>Gateway-IP</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>ID Number</source>
        <translation>ID-Nummer</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Socket port &apos;
&apos; Open fail ！</source>
        <translation>Socket-Port &apos;
&apos; konnte nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Replies lost: %1 (the receive buffer was full)</source>
        <translation>Antworten verloren: %1 (der Empfangspuffer war voll)</translation>
    </message>
    <message>
        <source>Outside the network: %1 is not in %2, the network of interface %3 that found it; its web page and services cannot be reached until its address is changed.</source>
        <translation>Außerhalb des Netzes: %1 liegt nicht in %2, dem Netz der Schnittstelle %3, die das Gerät gefunden hat; seine Webseite und Dienste sind erst erreichbar, wenn seine Adresse geändert wird.</translation>
    </message>
    <message>
        <source>Duplicate address: another device in the list has %1 too.</source>
        <translation>Doppelte Adresse: Ein anderes Gerät in der Liste hat ebenfalls %1.</translation>
    </message>
    <message>
        <source>Link-local address: %1 is in 169.254.0.0/16, so the device found no DHCP server.</source>
        <translation>Link-lokale Adresse: %1 liegt in 169.254.0.0/16, das Gerät hat also keinen DHCP-Server gefunden.</translation>
    </message>
    <message>
        <source>Duplicate address: %1 is this computer&apos;s own address on interface %2 that found it; the device cannot be reached there until its address is changed.</source>
        <translation>Doppelte Adresse: %1 ist die eigene Adresse dieses Computers an der Schnittstelle %2, die das Gerät gefunden hat; dort ist das Gerät erst erreichbar, wenn seine Adresse geändert wird.</translation>
    </message>
    <message>
        <source>Unusable address: %1 is the address of the network %2 itself, not of a device in it (interface %3 found it); nothing can reach the device until its address is changed.</source>
        <translation>Unbrauchbare Adresse: %1 ist die Adresse des Netzes %2 selbst, nicht die eines Geräts darin (gefunden an der Schnittstelle %3); das Gerät ist erst erreichbar, wenn seine Adresse geändert wird.</translation>
    </message>
    <message>
        <source>Unusable address: %1 is the broadcast address of %2, the network of interface %3 that found it; nothing can reach the device until its address is changed.</source>
        <translation>Unbrauchbare Adresse: %1 ist die Broadcast-Adresse von %2, dem Netz der Schnittstelle %3, die das Gerät gefunden hat; das Gerät ist erst erreichbar, wenn seine Adresse geändert wird.</translation>
    </message>
    <message>
        <source>Unusable address: %1 is no device&apos;s address; nothing can reach the device until its address is changed.</source>
        <translation>Unbrauchbare Adresse: %1 kann keine Geräteadresse sein; das Gerät ist erst erreichbar, wenn seine Adresse geändert wird.</translation>
    </message>
    <message>
        <source>Export List</source>
        <translation>Liste exportieren</translation>
    </message>
    <message>
        <source>CSV (*.csv)|*.csv|JSON (*.json)|*.json||</source>
        <translation>CSV-Datei (*.csv)|*.csv|JSON-Datei (*.json)|*.json||</translation>
    </message>
    <message>
        <source>The device list could not be saved to %1: %2.</source>
        <translation>Die Geräteliste konnte nicht unter %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Changes confirmed: %1 of %2 devices.</source>
        <translation>Änderungen bestätigt: %1 von %2 Geräten.</translation>
    </message>
    <message>
        <source>Changes confirmed: %1 of %2 devices. After the new search these do not show their change:

%3

Likely causes: a wrong password, a device that is still restarting, or a device on another network. Rows still listed are marked not confirmed until the next Refresh.</source>
        <translation>Änderungen bestätigt: %1 von %2 Geräten. Nach der erneuten Suche zeigen diese ihre Änderung nicht:

%3

Wahrscheinliche Ursachen: ein falsches Kennwort, ein Gerät, das noch neu startet, oder ein Gerät in einem anderen Netz. Noch aufgeführte Zeilen bleiben bis zum nächsten Aktualisieren als nicht bestätigt markiert.</translation>
    </message>
    <message>
        <source>%1: asked for %2; it shows %3.</source>
        <translation>%1: %2 angefordert; es zeigt %3.</translation>
    </message>
    <message>
        <source>%1: asked for %2; it did not answer.</source>
        <translation>%1: %2 angefordert; es hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>a restart</source>
        <translation>einen Neustart</translation>
    </message>
    <message>
        <source>firmware-update mode</source>
        <translation>den Firmware-Aktualisierungsmodus</translation>
    </message>
    <message>
        <source>Not confirmed: this device does not show the change that was sent to it (a wrong password, a restart still under way, or another network).</source>
        <translation>Nicht bestätigt: Dieses Gerät zeigt die an es gesendete Änderung nicht (falsches Kennwort, Neustart noch im Gange oder anderes Netz).</translation>
    </message>
    <message>
        <source>%1 cannot be told apart from %2: they show the same MAC address %3, and this command names its device by that address, so each of them would take it. Nothing was sent. Give one of them another MAC address first (Modify MAC names a device by its IP address).</source>
        <translation>%1 lässt sich nicht von %2 unterscheiden: Beide zeigen dieselbe MAC-Adresse %3, und dieser Befehl benennt sein Gerät über diese Adresse, sodass jedes der beiden ihn annehmen würde. Es wurde nichts gesendet. Geben Sie zuerst einem der beiden eine andere MAC-Adresse („MAC ändern“ benennt ein Gerät über seine IP-Adresse).</translation>
    </message>
    <message>
        <source>%1 cannot be told apart from %2: they show the same IP address %3, and Modify MAC names its device by that address, so each of them would take the new MAC address. Nothing was sent. Give one of them another IP address first.</source>
        <translation>%1 lässt sich nicht von %2 unterscheiden: Beide zeigen dieselbe IP-Adresse %3, und „MAC ändern“ benennt sein Gerät über diese Adresse, sodass jedes der beiden die neue MAC-Adresse annehmen würde. Es wurde nichts gesendet. Geben Sie zuerst einem der beiden eine andere IP-Adresse.</translation>
    </message>
    <message>
        <source>The command for %1 could not be sent: %2. Nothing reached the device.</source>
        <translation>Der Befehl für %1 konnte nicht gesendet werden: %2. Beim Gerät ist nichts angekommen.</translation>
    </message>
    <message>
        <source>the system did not take the datagram</source>
        <translation>das System hat das Datagramm nicht angenommen</translation>
    </message>
    <message>
        <source>%1 was left out: its row is no longer in the list.</source>
        <translation>%1 wurde ausgelassen: Seine Zeile ist nicht mehr in der Liste.</translation>
    </message>
    <message>
        <source>%1 was left out: its row is no longer selected.</source>
        <translation>%1 wurde ausgelassen: Seine Zeile ist nicht mehr ausgewählt.</translation>
    </message>
    <message>
        <source>The IP address is not complete: fill in all four fields.</source>
        <translation>Die IP-Adresse ist unvollständig: Füllen Sie alle vier Felder aus.</translation>
    </message>
    <message>
        <source>The subnet mask is not complete: fill in all four fields.</source>
        <translation>Die Subnetzmaske ist unvollständig: Füllen Sie alle vier Felder aus.</translation>
    </message>
    <message>
        <source>The gateway is not complete: fill in all four fields (0.0.0.0 for no gateway).</source>
        <translation>Das Gateway ist unvollständig: Füllen Sie alle vier Felder aus (0.0.0.0 für kein Gateway).</translation>
    </message>
    <message>
        <source>%1 Correct it, or Cancel to leave the device as it is.</source>
        <translation>%1 Korrigieren Sie die Eingabe, oder wählen Sie „Abbruch“, um das Gerät unverändert zu lassen.</translation>
    </message>
    <message>
        <source>%1 Send it all the same?</source>
        <translation>%1 Trotzdem senden?</translation>
    </message>
    <message>
        <source>The command log cannot be written (%1). Commands still go out, but they are not recorded.</source>
        <translation>Das Befehlsprotokoll kann nicht geschrieben werden (%1). Befehle werden weiterhin gesendet, aber nicht aufgezeichnet.</translation>
    </message>
    <message>
        <source>IP address %1, subnet mask %2, gateway %3</source>
        <translation>IP-Adresse %1, Subnetzmaske %2, Gateway %3</translation>
    </message>
    <message>
        <source>MAC %1</source>
        <translation>MAC %1</translation>
    </message>
    <message>
        <source>%1, version %2, as before</source>
        <translation>%1, Version %2, wie zuvor</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Address now</source>
        <translation>Adresse jetzt</translation>
    </message>
    <message>
        <source>Address after</source>
        <translation>Adresse danach</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>%1 devices, %2 to change. Assign sends it; nothing has been sent yet.</source>
        <translation>%1 Geräte, %2 zu ändern. „Zuweisen“ sendet es; noch wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The addresses differ from the preview; this is the new one. Press Assign again to send it.</source>
        <translation>Die Adressen weichen von der Vorschau ab; dies ist die neue. Drücken Sie erneut „Zuweisen“, um sie zu senden.</translation>
    </message>
    <message>
        <source>Sending %1 of %2 datagrams...</source>
        <translation>Sende Datagramm %1 von %2 ...</translation>
    </message>
    <message>
        <source>Checking the devices: discovery %1 of at most %2...</source>
        <translation>Geräte werden geprüft: Suche %1 von höchstens %2 ...</translation>
    </message>
    <message>
        <source>%1 of %2 devices verified.</source>
        <translation>%1 von %2 Geräten bestätigt.</translation>
    </message>
    <message>
        <source>The undo plan could not be written to %1: %2. Nothing was sent.</source>
        <translation>Der Rückgängig-Plan konnte nicht nach %1 geschrieben werden: %2. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>Nothing can be sent: %1</source>
        <translation>Es kann nichts gesendet werden: %1</translation>
    </message>
    <message>
        <source>Undo plan: %1</source>
        <translation>Rückgängig-Plan: %1</translation>
    </message>
    <message>
        <source>Stopped. What was sent is in the undo plan and the command log; Close again to close.</source>
        <translation>Angehalten. Was gesendet wurde, steht im Rückgängig-Plan und im Befehlsprotokoll; zum Schließen erneut „Schließen“ wählen.</translation>
    </message>
    <message>
        <source>No password was given: nothing was sent.</source>
        <translation>Es wurde kein Kennwort eingegeben: Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>Quiet: last seen %1.</source>
        <translation>Still: zuletzt gehört %1.</translation>
    </message>
    <message>
        <source>New: first heard %1.</source>
        <translation>Neu: zuerst gehört %1.</translation>
    </message>
    <message>
        <source>Keep Watching could not be remembered in the profile %1: %2.</source>
        <translation>„Weiter beobachten“ konnte nicht im Profil %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Show the information of the procedure and version number
About</source>
        <translation>Programminformationen und Versionsnummer anzeigen
Info</translation>
    </message>
    <message>
        <source>Exit the application program
Exit</source>
        <translation>Programm beenden
Beenden</translation>
    </message>
    <message>
        <source>EXT</source>
        <translation>ERW</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Switch toolbar</source>
        <translation>Symbolleiste ein- oder ausblenden
Symbolleiste umschalten</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Switch status bar</source>
        <translation>Statusleiste ein- oder ausblenden
Statusleiste umschalten</translation>
    </message>
    <message>
        <source>Auto arrange。</source>
        <translation>Automatisch anordnen</translation>
    </message>
    <message>
        <source>Failed to create empty document.</source>
        <translation>Das leere Dokument konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Please enter no more than %1 characters.</source>
        <translation>Bitte geben Sie höchstens %1 Zeichen ein.</translation>
    </message>
    <message>
        <source>Enter the first address and the subnet mask (a blank gateway means none), then Preview.</source>
        <translation>Geben Sie die erste Adresse und die Subnetzmaske ein (ein leeres Gateway bedeutet keines), dann „Vorschau“.</translation>
    </message>
    <message>
        <source> Not verified: %1.</source>
        <translation> Nicht bestätigt: %1.</translation>
    </message>
    <message>
        <source>The assignment is still running. Stop it now? Devices already sent their new address are marked as not confirmed in the list.</source>
        <translation>Die Zuweisung läuft noch. Jetzt abbrechen? Geräte, die ihre neue Adresse schon erhalten haben, werden in der Liste als nicht bestätigt markiert.</translation>
    </message>
    <message>
        <source>Checking the change sent to %1: waiting for the device to answer with it...</source>
        <translation>Die an %1 gesendete Änderung wird geprüft: Warten auf die Antwort des Geräts...</translation>
    </message>
    <message>
        <source> Confirmed: %1.</source>
        <translation> Bestätigt: %1.</translation>
    </message>
    <message>
        <source> Not confirmed: %1.</source>
        <translation> Nicht bestätigt: %1.</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>More Tools</source>
        <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
        <source>The toolbar buttons the window has no room for</source>
        <translation>Die Schaltflächen der Symbolleiste, für die das Fenster keinen Platz hat</translation>
    </message>
</context>
</TS>
