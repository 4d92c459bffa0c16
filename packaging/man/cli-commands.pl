#!/usr/bin/perl
# Prints a help2man include section "COMMANDS" with the own help of every
# command that PROGRAM --help lists, so the manual page explains each command
# in the program's words.   cli-commands.pl PROGRAM > commands.h2m
use strict;
use warnings;

my $program = shift or die "usage: $0 PROGRAM\n";

sub run {
    my @lines = qx{"$program" @_ --help};
    die "$program @_ --help failed\n" if $? != 0;
    chomp @lines;
    return @lines;
}

sub roff {
    my ($text) = @_;
    $text =~ s/\\/\\e/g;
    $text =~ s/-/\\-/g;
    $text =~ s/^([.'])/\\&$1/;
    return $text;
}

sub option_names {
    my ($names) = @_;
    return join ' ', map {
        my ($word, $comma) = /^(.*?)(,?)$/;
        ($word =~ /^-/ ? '\fB' . roff($word) . '\fR' : $word =~ /^<(.*)>$/ ? '\fI' . roff($1) . '\fR' : roff($word))
            . $comma
    } split / /, $names;
}

my @commands;
my $listing = 0;
for (run()) {
    if (/^Commands:/) { $listing = 1; next; }
    next unless $listing;
    last if /^\s*$/;
    push @commands, $1 if /^  (\S+)/;
}
die "$program --help lists no commands\n" unless @commands;

print "[COMMANDS]\n";
for my $command (@commands) {
    my @lines = run($command);
    my $usage = shift @lines;
    $usage =~ s/^Usage: \S+ \[OPTIONS\] //;
    (my $title = roff($usage)) =~ s/"/\\(dq/g;
    print ".SS \"$title\"\n";
    my $options = 0;
    my $verbatim = 0;
    for my $line (@lines) {
        if ($line =~ /^Options:/) {
            $options = 1;
            next;
        }
        if ($options) {
            if ($line =~ /^  (-\S.*?)  +(\S.*)$/) {
                my ($names, $text) = ($1, $2);
                $options = $names =~ /--help$/ ? 2 : 1;
                print ".TP\n", option_names($names), "\n", roff($text), "\n" if $options == 1;
            } elsif ($line =~ /^\s+(\S.*)$/ && $options == 1) {
                print roff($1), "\n";
            }
            next;
        }
        next if $line =~ /^\s*$/;
        # Lines laid out in columns keep their layout; the others are paragraphs.
        my $columns = $line =~ /^\s|\S  +\S/;
        print ".nf\n" if $columns && !$verbatim;
        print ".fi\n" if !$columns && $verbatim;
        $verbatim = $columns;
        print $columns ? '' : ".PP\n", roff($line), "\n";
    }
    print ".fi\n" if $verbatim;
}
