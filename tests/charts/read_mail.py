#!/usr/bin/env python3
"""Reads a mail file with Python's own email package and prints its attachments as JSON.

Usage: read_mail.py message.eml
"""
import base64
import email
import json
import sys
from email import policy

with open(sys.argv[1], "rb") as f:
    message = email.message_from_bytes(f.read(), policy=policy.default)
attachments = []
for part in message.iter_attachments():
    attachments.append({
        "type": part.get_content_type(),
        "filename": part.get_filename(),
        "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
    })
print(json.dumps({
    "to": str(message["To"] or ""),
    "subject": str(message["Subject"] or ""),
    "defects": len(message.defects),
    "attachments": attachments,
}))
