<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Error no connection tittle</source>
        <translation>No connection</translation>
    </message>
    <message>
        <source>Error no connection message</source>
        <translation>Please check your Internet connection and try again.</translation>
    </message>
    <message>
        <source>Error timeout title</source>
        <translation>Server not reached</translation>
    </message>
    <message>
        <source>Error timeout message</source>
        <translation>The server could not be reached in time. Please try again later.</translation>
    </message>
    <message>
        <source>Error parse title</source>
        <translation>Unreadable answer</translation>
    </message>
    <message>
        <source>Error parse message</source>
        <translation>The answer of the recognition service could not be read.</translation>
    </message>
    <message>
        <source>Error credintials title</source>
        <translation>Invalid credentials</translation>
    </message>
    <message>
        <source>Error credintials messages</source>
        <translation>The recognition service did not accept the application's credentials.</translation>
    </message>
    <message>
        <source>Error capture title</source>
        <translation>Capture failed</translation>
    </message>
    <message>
        <source>Error capture message</source>
        <translation>The picture could not be taken or recognised. Please try again.</translation>
    </message>
</context>
</TS>
