<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Error no connection tittle</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message>
        <source>Error no connection message</source>
        <translation>Bitte prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Error timeout title</source>
        <translation>Server nicht erreichbar</translation>
    </message>
    <message>
        <source>Error timeout message</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Error parse title</source>
        <translation>Unlesbare Antwort</translation>
    </message>
    <message>
        <source>Error parse message</source>
        <translation>Die Antwort des Erkennungsdienstes konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Error credintials title</source>
        <translation>Ungültige Zugangsdaten</translation>
    </message>
    <message>
        <source>Error credintials messages</source>
        <translation>Der Erkennungsdienst hat die Zugangsdaten der Anwendung nicht akzeptiert.</translation>
    </message>
    <message>
        <source>Error capture title</source>
        <translation>Aufnahme fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error capture message</source>
        <translation>Das Bild konnte nicht aufgenommen oder erkannt werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>We could not detect any math problem.</source>
        <translation>Wir konnten keine Matheaufgabe erkennen.</translation>
    </message>
    <message>
        <source>We could not detect any steps</source>
        <translation>Wir konnten keine Lösungsschritte erkennen</translation>
    </message>
    <message>
        <source>No solution found</source>
        <translation>Keine Lösung gefunden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Unpredictable error, contact with support</source>
        <translation>Unerwarteter Fehler, bitte wenden Sie sich an den Support</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Terms of use</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Rate us</source>
        <translation>Bewerten Sie uns</translation>
    </message>
    <message>
        <source>Pellwick contact</source>
        <translation>Pellwick-Kontakt</translation>
    </message>
    <message>
        <source>Yes, sure</source>
        <translation>Ja, gern</translation>
    </message>
    <message>
        <source>later</source>
        <translation>später</translation>
    </message>
    <message>
        <source>Enjoying Pellwick?</source>
        <translation>Gefällt Ihnen Pellwick?</translation>
    </message>
    <message>
        <source>Would you rate it in the store? The review page opens in your browser.</source>
        <translation>Möchten Sie es im Store bewerten? Die Bewertungsseite öffnet sich in Ihrem Browser.</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Bewerten</translation>
    </message>
    <message>
        <source>You see how easy that was?
🥰🥰🥰

Kindly spare a moment to leave us a review! Your support will help us a lot.
💙💙💙💙</source>
        <translation>Sehen Sie, wie einfach das war?
🥰🥰🥰

Nehmen Sie sich bitte einen Moment Zeit für eine Bewertung! Ihre Unterstützung hilft uns sehr.
💙💙💙💙</translation>
    </message>
    <message>
        <source>An unknown network error occurred.</source>
        <translation>Ein unbekannter Netzwerkfehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>Die Anfrage wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The address is not a valid URL.</source>
        <translation>Die Adresse ist keine gültige URL.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Zeitüberschreitung bei der Anfrage.</translation>
    </message>
    <message>
        <source>The address uses an unsupported scheme.</source>
        <translation>Die Adresse verwendet ein nicht unterstütztes Schema.</translation>
    </message>
    <message>
        <source>A server with the specified hostname could not be found.</source>
        <translation>Es wurde kein Server mit dem angegebenen Hostnamen gefunden.</translation>
    </message>
    <message>
        <source>Could not connect to the server.</source>
        <translation>Verbindung zum Server nicht möglich.</translation>
    </message>
    <message>
        <source>The network connection was lost.</source>
        <translation>Die Netzwerkverbindung wurde unterbrochen.</translation>
    </message>
    <message>
        <source>The server's name could not be resolved.</source>
        <translation>Der Name des Servers konnte nicht aufgelöst werden.</translation>
    </message>
    <message>
        <source>The Internet connection appears to be offline.</source>
        <translation>Es scheint keine Internetverbindung zu bestehen.</translation>
    </message>
    <message>
        <source>The server returned a bad response.</source>
        <translation>Der Server hat eine fehlerhafte Antwort gesendet.</translation>
    </message>
    <message>
        <source>The response could not be parsed.</source>
        <translation>Die Antwort konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The resource exceeds the maximum size.</source>
        <translation>Die Ressource überschreitet die maximale Größe.</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made.</source>
        <translation>Es konnte keine sichere Verbindung zum Server hergestellt werden.</translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>There were too many redirects.</source>
        <translation>Es gab zu viele Weiterleitungen.</translation>
    </message>
    <message>
        <source>The requested resource is unavailable.</source>
        <translation>Die angeforderte Ressource ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The server redirected to an invalid location.</source>
        <translation>Der Server hat zu einer ungültigen Adresse weitergeleitet.</translation>
    </message>
    <message>
        <source>Authentication was cancelled.</source>
        <translation>Die Anmeldung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Authentication is required.</source>
        <translation>Eine Anmeldung ist erforderlich.</translation>
    </message>
    <message>
        <source>The resource is empty.</source>
        <translation>Die Ressource ist leer.</translation>
    </message>
    <message>
        <source>The data could not be decoded.</source>
        <translation>Die Daten konnten nicht dekodiert werden.</translation>
    </message>
    <message>
        <source>The content could not be decoded.</source>
        <translation>Der Inhalt konnte nicht dekodiert werden.</translation>
    </message>
    <message>
        <source>International roaming is off.</source>
        <translation>Internationales Roaming ist ausgeschaltet.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The file is a directory.</source>
        <translation>Die Datei ist ein Ordner.</translation>
    </message>
    <message>
        <source>There is no permission to read the file.</source>
        <translation>Es fehlt die Berechtigung, die Datei zu lesen.</translation>
    </message>
    <message>
        <source>The server's certificate has expired.</source>
        <translation>Das Zertifikat des Servers ist abgelaufen.</translation>
    </message>
    <message>
        <source>The server's certificate is not trusted.</source>
        <translation>Dem Zertifikat des Servers wird nicht vertraut.</translation>
    </message>
    <message>
        <source>The server's certificate has an unknown root.</source>
        <translation>Das Zertifikat des Servers hat eine unbekannte Stammzertifizierungsstelle.</translation>
    </message>
    <message>
        <source>The server's certificate is not yet valid.</source>
        <translation>Das Zertifikat des Servers ist noch nicht gültig.</translation>
    </message>
    <message>
        <source>The server rejected the client certificate.</source>
        <translation>Der Server hat das Client-Zertifikat abgelehnt.</translation>
    </message>
    <message>
        <source>The server requires a client certificate.</source>
        <translation>Der Server verlangt ein Client-Zertifikat.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild sichern</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Lösung</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Schritte</translation>
    </message>
    <message>
        <source>Show solution</source>
        <translation>Lösung zeigen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>No problems solved yet</source>
        <translation>Noch keine Aufgaben gelöst</translation>
    </message>
    <message>
        <source>No bookmarks yet</source>
        <translation>Noch keine Lesezeichen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tippen</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Zeichnen</translation>
    </message>
    <message>
        <source>Tap here to type a problem</source>
        <translation>Hier tippen, um eine Aufgabe einzugeben</translation>
    </message>
    <message>
        <source>Fit the problem inside the frame</source>
        <translation>Die Aufgabe in den Rahmen bringen</translation>
    </message>
    <message>
        <source>Draw the problem here</source>
        <translation>Zeichnen Sie die Aufgabe hier</translation>
    </message>
    <message>
        <source>The chosen file is not a picture.</source>
        <translation>Die gewählte Datei ist kein Bild.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <source>Choose a picture</source>
        <translation>Bild auswählen</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>The file is not a picture.</source>
        <translation>Die Datei ist kein Bild.</translation>
    </message>
    <message>
        <source>The picture file is cut short.</source>
        <translation>Die Bilddatei ist unvollständig.</translation>
    </message>
    <message>
        <source>The picture is too large (%1 × %2 pixels); at most %3 megapixels can be opened.</source>
        <translation>Das Bild ist zu groß (%1 × %2 Pixel); höchstens %3 Megapixel können geöffnet werden.</translation>
    </message>
    <message>
        <source>The picture is too large.</source>
        <translation>Das Bild ist zu groß.</translation>
    </message>
    <message>
        <source>The picture file is too large.</source>
        <translation>Die Bilddatei ist zu groß.</translation>
    </message>
    <message>
        <source>The picture cannot be opened: %1</source>
        <translation>Das Bild kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The picture cannot be read: %1</source>
        <translation>Das Bild kann nicht gelesen werden: %1</translation>
    </message>
</context>
</TS>
